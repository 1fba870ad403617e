// The mapping between the view's window pixels and image coordinates. The
// image is shown as large as the client area allows at its own aspect ratio,
// centred; image y grows upward from the picture's bottom edge, and under
// mirroring image x grows leftward from its right edge. Image point (x, y)
// is the corner of pixel (x, y) nearest the origin: the pixel covers
// [x, x + 1) x [y, y + 1), so an outline at a symbol's corners lies on the
// module edges.
#pragma once

#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QTransform>

// The part of the client area the image fills.
QRectF ImageRect(QSize client, QSize image);

// Image coordinates -> window pixels, for drawing the image and the overlays.
QTransform ImageToWindow(QSize client, QSize image, bool mirror);

// The overlays' image coordinates -> window pixels. The region of interest
// and the symbols' corners are pixel positions as the reader counts them
// (the engine's corners lie on the outermost modules' pixels), so they are
// drawn through the pixel centres: the outline then lies on the module edges.
QTransform OverlayToWindow(QSize client, QSize image, bool mirror);

// Window point -> image point, to the nearest whole unit (outside the
// picture the points go on beyond its edges).
QPoint WindowToImage(QPoint window, QSize client, QSize image, bool mirror);
