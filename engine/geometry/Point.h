// Points of the image plane and the distances and roundings the stages share.
#pragma once

#include <climits>
#include <cmath>

#include "../interface/DMTypes.h"

namespace dm::geometry {

// A point of the image plane, where pixel (i, j) covers [i, i + 1) x [j, j + 1).
struct PointD {
    double x = 0.0;
    double y = 0.0;
};

inline PointD Sub(PointD a, PointD b) { return {a.x - b.x, a.y - b.y}; }
inline double Length(PointD a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline double Distance(PointD a, PointD b) { return std::hypot(a.x - b.x, a.y - b.y); }

inline double Distance(CPoint a, CPoint b)
{
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

inline int RoundedDistance(CPoint a, CPoint b)
{
    return static_cast<int>(std::floor(Distance(a, b) + 0.5));
}

// A 64-bit value brought into the int range by saturation.
inline int ClampToInt(long long v)
{
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

// floor(v + 0.5) as an int. A fit can be degenerate (a slope of huge
// magnitude, or not a number); such a value has no pixel and answers false.
inline bool RoundToInt(double v, int& out)
{
    const double r = std::floor(v + 0.5);
    if (!(r >= static_cast<double>(INT_MIN) && r <= static_cast<double>(INT_MAX)))
        return false;
    out = static_cast<int>(r);
    return true;
}

// Where the line through p along d meets the line through q along e; false
// for parallel lines or a crossing beyond the double range.
inline bool MeetLines(PointD p, PointD d, PointD q, PointD e, PointD& out)
{
    const double den = d.x * e.y - d.y * e.x;
    if (std::fabs(den) < 1e-9)
        return false;
    const double t = ((q.x - p.x) * e.y - (q.y - p.y) * e.x) / den;
    out = {p.x + t * d.x, p.y + t * d.y};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

}  // namespace dm::geometry
