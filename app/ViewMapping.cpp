#include "ViewMapping.h"

#include <cmath>

QTransform ImageToWindow(QSize client, QSize image, bool mirror)
{
    const double sx = double(client.width()) / image.width();
    const double sy = -double(client.height()) / image.height();
    const double ox = mirror ? client.width() - 1 : 0;
    const double oy = client.height() - 1;
    return QTransform(mirror ? -sx : sx, 0, 0, sy, ox, oy);
}

QPoint WindowToImage(QPoint window, QSize client, QSize image, bool mirror)
{
    const double cw = client.width();
    const double ch = client.height();
    const double fx = (mirror ? -window.x() : window.x()) * image.width() / cw;
    const double fy = (window.y() - (ch - 1)) * image.height() / -ch;
    int x = int(std::lround(fx));
    const int y = int(std::lround(fy));
    if (mirror)
        x += image.width() - 1;
    return QPoint(x, y);
}
