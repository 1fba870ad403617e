/*
 * Maps between window pixels and image coordinates through one QTransform. ImageRect fits the
 * image into the client area, ImageToWindow scales and flips it, and the other two functions
 * derive from that transform.
 */
#include "ViewMapping.h"

#include <algorithm>
#include <cmath>

QRectF ImageRect(QSize client, QSize image)
{
    if (image.isEmpty() || client.isEmpty())
        return QRectF(QPointF(0, 0), QSizeF(client));
    const double scale =
        std::min(double(client.width()) / image.width(), double(client.height()) / image.height());
    const double width = image.width() * scale;
    const double height = image.height() * scale;
    return QRectF((client.width() - width) / 2, (client.height() - height) / 2, width, height);
}

QTransform ImageToWindow(QSize client, QSize image, bool mirror)
{
    const QRectF shown = ImageRect(client, image);
    const double scale = image.isEmpty() ? 1.0 : shown.width() / image.width();
    // A negative y scale from the bottom edge puts image y = 0 at the picture's bottom; mirroring
    // also negates x and starts at the right edge.
    return QTransform(mirror ? -scale : scale, 0, 0, -scale, mirror ? shown.right() : shown.left(),
                      shown.bottom());
}

QTransform OverlayToWindow(QSize client, QSize image, bool mirror)
{
    return QTransform::fromTranslate(0.5, 0.5) * ImageToWindow(client, image, mirror);
}

QPoint WindowToImage(QPoint window, QSize client, QSize image, bool mirror)
{
    bool invertible = false;
    const QTransform toImage = ImageToWindow(client, image, mirror).inverted(&invertible);
    // Only a zero scale, from an empty client area, makes the transform singular, and then the
    // answer is (0, 0).
    if (!invertible)
        return QPoint(0, 0);
    const QPointF p = toImage.map(QPointF(window));
    return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
}
