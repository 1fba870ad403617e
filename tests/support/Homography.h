// Plane projective maps for placing a symbol in a picture: the symbol's own
// coordinates (u = columns from its left edge, v = rows from its top edge,
// in modules) to image coordinates and back.
#pragma once

#include <array>

namespace dmtest {

struct Point2 {
    double x = 0;
    double y = 0;
};

struct Homography {
    // x' = (m[0] x + m[1] y + m[2]) / (m[6] x + m[7] y + m[8]), y' likewise with m[3..5].
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

    Point2 Apply(Point2 p) const;
    Homography Inverse() const;   // throws std::invalid_argument when singular
};

// The map of the rectangle [0, width] x [0, height] onto a quadrilateral,
// taking (0, 0), (width, 0), (width, height), (0, height) to q[0], q[1], q[2], q[3].
Homography RectangleToQuad(double width, double height, const std::array<Point2, 4>& q);

}  // namespace dmtest
