// The mapping between the view's window pixels and image coordinates. The
// image fills the whole client area whatever its aspect ratio; image y grows
// upward from the bottom edge, and under mirroring image x grows leftward.
#pragma once

#include <QPoint>
#include <QSize>
#include <QTransform>

// Image coordinates -> window pixels, for drawing the overlays.
QTransform ImageToWindow(QSize client, QSize image, bool mirror);

// Window pixel -> image point, for the mouse, to the nearest whole unit.
// Under mirroring it takes the unmirrored origin and then adds width - 1, so
// the result is the one the drawing mapping gives, shifted by at most a unit.
QPoint WindowToImage(QPoint window, QSize client, QSize image, bool mirror);
