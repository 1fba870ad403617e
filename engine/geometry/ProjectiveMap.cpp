#include "ProjectiveMap.h"

#include <cmath>

namespace dm::geometry {

// The unit square (0,0), (1,0), (1,1), (0,1) onto p0, p1, p2, p3, solved in
// closed form; a parallelogram needs no projective part.
bool ProjectiveMap::Set(double columns, double rows, PointD q0, PointD q1, PointD q2, PointD q3)
{
    if (!(columns > 0) || !(rows > 0))
        return false;
    const PointD p0 = q0, p1 = q3, p2 = q2, p3 = q1;
    const double dx1 = p1.x - p2.x, dx2 = p3.x - p2.x, dx3 = p0.x - p1.x + p2.x - p3.x;
    const double dy1 = p1.y - p2.y, dy2 = p3.y - p2.y, dy3 = p0.y - p1.y + p2.y - p3.y;
    double ng = 0, nh = 0;
    if (dx3 != 0 || dy3 != 0) {
        const double den = dx1 * dy2 - dx2 * dy1;
        if (den == 0 || !std::isfinite(den))
            return false;
        ng = (dx3 * dy2 - dx2 * dy3) / den;
        nh = (dx1 * dy3 - dx3 * dy1) / den;
    }
    const double na = p1.x - p0.x + ng * p1.x, nb = p3.x - p0.x + nh * p3.x;
    const double nd = p1.y - p0.y + ng * p1.y, ne = p3.y - p0.y + nh * p3.y;
    // A quadrilateral folded over itself sends part of the square to infinity.
    if (!(1 + ng > 0 && 1 + nh > 0 && 1 + ng + nh > 0) || na * ne - nb * nd == 0)
        return false;
    a = na, b = nb, c = p0.x, d = nd, e = ne, f = p0.y, g = ng, h = nh;
    scaleU = 1.0 / columns;
    scaleV = 1.0 / rows;
    return std::isfinite(a + b + d + e + g + h);
}

PointD ProjectiveMap::Apply(double u, double v) const
{
    const double s = u * scaleU, t = v * scaleV;
    const double w = g * s + h * t + 1.0;
    return {(a * s + b * t + c) / w, (d * s + e * t + f) / w};
}

}  // namespace dm::geometry
