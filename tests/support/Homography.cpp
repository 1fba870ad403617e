/*
 * Implements the projective map, its inverse and the rectangle-to-quadrilateral construction used
 * to place a symbol.
 */
#include "Homography.h"

#include <cmath>
#include <stdexcept>

namespace dmtest {

Point2 Homography::Apply(Point2 p) const
{
    const double w = m[6] * p.x + m[7] * p.y + m[8];
    return {(m[0] * p.x + m[1] * p.y + m[2]) / w, (m[3] * p.x + m[4] * p.y + m[5]) / w};
}

Homography Homography::Inverse() const
{
    const auto& a = m;
    Homography inv;
    auto& r = inv.m;
    // Adjugate; the common factor 1 / determinant does not change the map,
    // but normalising keeps the numbers tame.
    r[0] = a[4] * a[8] - a[5] * a[7];
    r[1] = a[2] * a[7] - a[1] * a[8];
    r[2] = a[1] * a[5] - a[2] * a[4];
    r[3] = a[5] * a[6] - a[3] * a[8];
    r[4] = a[0] * a[8] - a[2] * a[6];
    r[5] = a[2] * a[3] - a[0] * a[5];
    r[6] = a[3] * a[7] - a[4] * a[6];
    r[7] = a[1] * a[6] - a[0] * a[7];
    r[8] = a[0] * a[4] - a[1] * a[3];
    // Determinant by expansion along the first row, reusing the cofactors already in r[0], r[3]
    // and r[6].
    const double det = a[0] * r[0] + a[1] * r[3] + a[2] * r[6];
    if (std::fabs(det) < 1e-12)
        throw std::invalid_argument("singular projective map");
    for (double& v : r)
        v /= det;
    return inv;
}

Homography RectangleToQuad(double width, double height, const std::array<Point2, 4>& q)
{
    // Unit square to quadrilateral (the classic closed form), then scale the
    // rectangle down to the unit square.
    const double dx1 = q[1].x - q[2].x, dx2 = q[3].x - q[2].x, dx3 = q[0].x - q[1].x + q[2].x - q[3].x;
    const double dy1 = q[1].y - q[2].y, dy2 = q[3].y - q[2].y, dy3 = q[0].y - q[1].y + q[2].y - q[3].y;
    double g = 0, h = 0;
    // When dx3 and dy3 both vanish the quadrilateral is a parallelogram and the map stays affine,
    // with g = h = 0.
    if (std::fabs(dx3) > 1e-12 || std::fabs(dy3) > 1e-12) {
        const double den = dx1 * dy2 - dx2 * dy1;
        if (std::fabs(den) < 1e-12)
            throw std::invalid_argument("degenerate quadrilateral");
        g = (dx3 * dy2 - dx2 * dy3) / den;
        h = (dx1 * dy3 - dx3 * dy1) / den;
    }
    Homography unit;
    unit.m = {q[1].x - q[0].x + g * q[1].x, q[3].x - q[0].x + h * q[3].x, q[0].x,
              q[1].y - q[0].y + g * q[1].y, q[3].y - q[0].y + h * q[3].y, q[0].y,
              g, h, 1};
    // Dividing the first two columns by width and height composes the unit-square map with the
    // rectangle's scaling. Example: q = (0,0), (2,0), (2,2), (0,2) with width = height = 4 gives
    // dx3 = 0 and unit.m = diag(2, 2, 1), then 0.5 in those columns, so (4, 4) goes to (2, 2).
    Homography result = unit;
    for (int row = 0; row < 3; ++row) {
        result.m[row * 3 + 0] /= width;
        result.m[row * 3 + 1] /= height;
    }
    return result;
}

}  // namespace dmtest
