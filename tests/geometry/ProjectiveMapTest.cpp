#include <gtest/gtest.h>

#include "geometry/ProjectiveMap.h"

using dm::geometry::PointD;
using dm::geometry::ProjectiveMap;

TEST(ProjectiveMapTest, MapsCornersAndKeepsPerspectiveCentre)
{
    // A trapezoid: the symbol's centre is where the diagonals cross, not the
    // average of the corners as straight interpolation would put it.
    const PointD q0{0, 100}, q1{0, 0}, q2{100, 25}, q3{100, 75};
    ProjectiveMap map;
    ASSERT_TRUE(map.Set(10, 10, q0, q1, q2, q3));
    const struct { double u, v, x, y; } cases[] = {{0, 0, 0, 100}, {10, 0, 100, 75}, {10, 10, 100, 25}, {0, 10, 0, 0}};
    for (const auto& c : cases) {
        const PointD p = map.Apply(c.u, c.v);
        EXPECT_NEAR(p.x, c.x, 1e-9) << c.u << "," << c.v;
        EXPECT_NEAR(p.y, c.y, 1e-9) << c.u << "," << c.v;
    }
    // Diagonals q0-q2 and q1-q3 cross at x = 200 / 3, y = 50.
    const PointD centre = map.Apply(5, 5);
    EXPECT_NEAR(centre.x, 200.0 / 3, 1e-9);
    EXPECT_NEAR(centre.y, 50.0, 1e-9);
    // Three corners on one line, or a quadrilateral folded over itself, map nothing.
    EXPECT_FALSE(map.Set(10, 10, {0, 0}, {10, 0}, {20, 0}, {0, 10}));
    EXPECT_FALSE(map.Set(10, 10, q0, q2, q1, q3));
    EXPECT_FALSE(map.Set(0, 10, q0, q1, q2, q3));
}
