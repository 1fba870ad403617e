// The frame of a symbol whose sides are not straight (printed on a bottle or
// tube and seen at an angle: the rows show as arcs), as a map from module
// coordinates to the picture. Each side is a quadratic curve between two
// corners; the inside blends the four sides (a Coons patch), so a row or
// column halfway between two sides is halfway between their shapes.
#pragma once

#include <array>

#include "Geometry.h"

namespace dorvane::detector {

struct CurvedFrame {
    // 0 the far end of the solid column, 1 the vertex, 2 the far end of the
    // solid row, 3 the corner between the timing sides (as SymbolFit).
    std::array<PointF, 4> corners;
    // Control points of the quadratic sides: the solid column (0 to 1), the
    // solid row (1 to 2), the timing column (3 to 2) and the timing row (0 to 3).
    std::array<PointF, 4> controls;
    double width = 1;    // module columns
    double height = 1;   // module rows

    // u across the columns from the solid column, v down the rows from the timing row.
    PointF Apply(double u, double v) const
    {
        const double s = u / width, t = v / height;
        const PointF left = Curve(corners[0], controls[0], corners[1], t);
        const PointF bottom = Curve(corners[1], controls[1], corners[2], s);
        const PointF right = Curve(corners[3], controls[2], corners[2], t);
        const PointF top = Curve(corners[0], controls[3], corners[3], s);
        const PointF bilinear = (1 - s) * (1 - t) * corners[0] + (1 - s) * t * corners[1] + s * t * corners[2] +
                                s * (1 - t) * corners[3];
        return (1 - s) * left + s * right + (1 - t) * top + t * bottom - bilinear;
    }

    // The quadratic Bezier curve from a to b with control point c at f (0 to 1).
    static PointF Curve(PointF a, PointF c, PointF b, double f)
    {
        const double g = 1 - f;
        return g * g * a + 2 * f * g * c + f * f * b;
    }
};

}  // namespace dorvane::detector
