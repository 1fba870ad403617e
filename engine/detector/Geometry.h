// Plane geometry of the detector: points, lines fitted through edge points,
// and the projective map from a symbol's module coordinates to the picture.
#pragma once

#include <array>
#include <cmath>

namespace dorvane::detector {

struct PointF {
    double x = 0;
    double y = 0;
};

inline PointF operator+(PointF a, PointF b) { return {a.x + b.x, a.y + b.y}; }
inline PointF operator-(PointF a, PointF b) { return {a.x - b.x, a.y - b.y}; }
inline PointF operator*(double s, PointF a) { return {s * a.x, s * a.y}; }
inline double Dot(PointF a, PointF b) { return a.x * b.x + a.y * b.y; }
inline double Cross(PointF a, PointF b) { return a.x * b.y - a.y * b.x; }
inline double Length(PointF a) { return std::hypot(a.x, a.y); }

// The line n . p = d with a unit normal n.
struct Line {
    PointF normal{0, 1};
    double offset = 0;

    double Distance(PointF p) const { return Dot(normal, p) - offset; }
    static Line Through(PointF a, PointF b);
};

// Sums of the points a least-squares line is fitted through; adding costs no
// allocation, so the fit can run inside the candidate loop.
struct LineSums {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
    void Add(PointF p)
    {
        n += 1;
        sx += p.x;
        sy += p.y;
        sxx += p.x * p.x;
        sxy += p.x * p.y;
        syy += p.y * p.y;
    }
    // Total least squares (distances measured across the line); false for
    // fewer than two distinct points. The normal keeps the side of `outward`.
    bool Fit(PointF outward, Line& line) const;
};

// False when the lines are (nearly) parallel.
bool Intersect(const Line& a, const Line& b, PointF& at);

// Projective map of a rectangle of module coordinates (u across the columns,
// v down the rows, from the symbol's or region's corner 0) onto a quadrilateral.
class ProjectiveMap {
public:
    // Corners in the order of the module frame: (0,0), (0,height), (width,height), (width,0).
    // False for a degenerate quadrilateral.
    bool Set(double width, double height, const std::array<PointF, 4>& corners);
    PointF Apply(double u, double v) const
    {
        const double w = m[6] * u + m[7] * v + m[8];
        return {(m[0] * u + m[1] * v + m[2]) / w, (m[3] * u + m[4] * v + m[5]) / w};
    }

    // Calls f(k, Apply(u + k du, v + k dv)) for k from 0 to count - 1: the
    // points of a row or column of modules, one division each.
    template <typename F>
    void ApplyAlong(double u, double v, double du, double dv, int count, F&& f) const
    {
        const double x = m[0] * u + m[1] * v + m[2], y = m[3] * u + m[4] * v + m[5], w = m[6] * u + m[7] * v + m[8];
        const double dx = m[0] * du + m[1] * dv, dy = m[3] * du + m[4] * dv, dw = m[6] * du + m[7] * dv;
        for (int k = 0; k < count; ++k) {
            const double r = 1.0 / (w + k * dw);
            f(k, PointF{(x + k * dx) * r, (y + k * dy) * r});
        }
    }

private:
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// Signed area of a quadrilateral: positive when its corners turn counterclockwise.
double SignedArea(const std::array<PointF, 4>& q);

}  // namespace dorvane::detector
