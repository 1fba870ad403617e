// A plane projective map from a symbol's own module coordinates to image
// coordinates, fixed by where the symbol's four outer corners lie. Unlike
// straight interpolation between the corners it follows a symbol seen at an
// angle: equal steps along a receding side shrink as they do in the picture.
#pragma once

#include "Point.h"

namespace dm::geometry {

class ProjectiveMap {
public:
    // u counts columns from corner 0 towards corner 3, v rows from corner 0
    // towards corner 1; (0, 0), (columns, 0), (columns, rows) and (0, rows)
    // go to q0, q3, q2 and q1. Answers false (and maps nothing) for a
    // degenerate quadrilateral or a non-positive size.
    bool Set(double columns, double rows, PointD q0, PointD q1, PointD q2, PointD q3);
    PointD Apply(double u, double v) const;

private:
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0, g = 0, h = 0;
    double scaleU = 1, scaleV = 1;
};

}  // namespace dm::geometry
