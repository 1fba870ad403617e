/*
 * Holds the out-of-line geometry behind the header: lines through two points or fitted through
 * summed points, their crossings, and the projective map onto a quadrilateral. LineSums::Fit turns
 * the running sums into a mean and covariance, so Add must run on at least two distinct points
 * first; ProjectiveMap::Apply gives the identity until Set succeeds.
 */
#include "Geometry.h"

#include <algorithm>

namespace dorvane::detector {

Line Line::Through(PointF a, PointF b)
{
    // Rotating b - a by a quarter turn gives the normal: a=(0,0), b=(1,0) gives normal (0,-1),
    // offset 0; equal points keep the default normal (0,1).
    const PointF d = b - a;
    const double len = Length(d);
    Line line;
    if (len > 0)
        line.normal = {d.y / len, -d.x / len};
    line.offset = Dot(line.normal, a);
    return line;
}

bool LineSums::Fit(PointF outward, Line& line) const
{
    if (n < 2)
        return false;
    const double mx = sx / n, my = sy / n;
    // Covariance entries of the points about their mean.
    const double cxx = sxx / n - mx * mx, cxy = sxy / n - mx * my, cyy = syy / n - my * my;
    // The normal is the eigenvector of the smaller eigenvalue of the scatter.
    const double trace = cxx + cyy;
    const double root = std::sqrt(std::max(0.0, 0.25 * (cxx - cyy) * (cxx - cyy) + cxy * cxy));
    const double small = 0.5 * trace - root;
    // (cxy, small - cxx) solves the first row of (C - small I)v = 0; with no cross term the axis
    // of the smaller variance is the normal.
    PointF normal = std::fabs(cxy) > 1e-12 ? PointF{cxy, small - cxx} : (cxx < cyy ? PointF{1, 0} : PointF{0, 1});
    const double len = Length(normal);
    // A zero trace means every point coincides.
    if (!(len > 0) || trace <= 1e-12)
        return false;
    normal = (1.0 / len) * normal;
    if (Dot(normal, outward) < 0)
        normal = -1.0 * normal;
    line.normal = normal;
    // The fitted line passes through the mean.
    line.offset = normal.x * mx + normal.y * my;
    return true;
}

bool Intersect(const Line& a, const Line& b, PointF& at)
{
    const double det = a.normal.x * b.normal.y - a.normal.y * b.normal.x;
    if (std::fabs(det) < 1e-6)
        return false;
    // Cramer's rule: x=2 (normal (1,0), offset 2) and y=3 give det 1, at (2,3).
    at = {(a.offset * b.normal.y - b.offset * a.normal.y) / det, (a.normal.x * b.offset - b.normal.x * a.offset) / det};
    return true;
}

bool ProjectiveMap::Set(double width, double height, const std::array<PointF, 4>& q)
{
    if (!(width > 0) || !(height > 0))
        return false;
    // Unit square (s, t) -> quad with (0,0) q0, (0,1) q1, (1,1) q2, (1,0) q3.
    const PointF p00 = q[0], p01 = q[1], p11 = q[2], p10 = q[3];
    const double dx1 = p10.x - p11.x, dx2 = p01.x - p11.x, dy1 = p10.y - p11.y, dy2 = p01.y - p11.y;
    const double sx = p00.x - p10.x + p11.x - p01.x, sy = p00.y - p10.y + p11.y - p01.y;
    const double det = dx1 * dy2 - dx2 * dy1;
    if (std::fabs(det) < 1e-9)
        return false;
    const double g = (sx * dy2 - dx2 * sy) / det;   // weight of s
    const double h = (dx1 * sy - sx * dy1) / det;   // weight of t
    // x = (a s + b t + c) / (g s + h t + 1), likewise y.
    const double a = p10.x - p00.x + g * p10.x, b = p01.x - p00.x + h * p01.x, c = p00.x;
    const double d = p10.y - p00.y + g * p10.y, e = p01.y - p00.y + h * p01.y, f = p00.y;
    // s = u / width, t = v / height.
    m = {a / width, b / height, c, d / width, e / height, f, g / width, h / height, 1};
    return true;
}

double SignedArea(const std::array<PointF, 4>& q)
{
    double area = 0;
    for (int i = 0; i < 4; ++i)
        area += Cross(q[static_cast<unsigned>(i)], q[static_cast<unsigned>((i + 1) % 4)]);
    return 0.5 * area;
}

}  // namespace dorvane::detector
