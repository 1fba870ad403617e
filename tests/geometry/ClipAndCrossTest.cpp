#include <gtest/gtest.h>

#include "geometry/FittedLine.h"

using dm::geometry::ClipToRect;
using dm::geometry::CrossLines;
using dm::geometry::FittedLine;

namespace {

// The crossing as the finder takes it: a point, and whether it lies in the region.
int CrossInside(const FittedLine& a, const FittedLine& b, const CRect& region, CPoint& p)
{
    if (!CrossLines(a, b, p))
        return 0;
    return p.x >= region.left && p.x <= region.right && p.y >= region.top && p.y <= region.bottom ? 1 : 0;
}

}  // namespace

TEST(ClipToRect, VectorsAreShortenedToTheRegion)
{
    const CRect region = {0, 0, 50, 50};
    struct Case { int x, y, dx, dy; int flags, ox, oy; };
    const Case cases[] = {
        {10, 10, 100, 50, 1, 40, 20},
        {10, 10, -100, 0, 1, -10, 0},
        {10, 10, 20, 20, 0, 20, 20},
        {10, 10, 0, 100, 2, 0, 40},     // vertical: only y is clipped
        {10, 10, 10, -100, 2, 1, -10},  // ox = -10 * 10 / -100
        {10, 10, 100, 120, 3, 33, 40},  // x first, then y from the vector as given
        {60, 10, 1, 1, -1, 1, 1},       // start outside: the vector is left as given
        {0, 50, -5, 5, 1, 0, 0},        // on the corner, pointing out
    };
    for (const Case& c : cases) {
        int ox = -99, oy = -99;
        EXPECT_EQ(ClipToRect(c.x, c.y, c.dx, c.dy, region, ox, oy), c.flags) << c.x << "," << c.y << " " << c.dx << "," << c.dy;
        EXPECT_EQ(ox, c.ox) << c.dx << "," << c.dy;
        EXPECT_EQ(oy, c.oy) << c.dx << "," << c.dy;
    }
}

// Vectors several times a large region would overflow 32-bit products.
TEST(ClipToRect, LongVectorsInALargeRegion)
{
    const CRect region = {0, 0, 3999, 3999};
    int ox = 0, oy = 0;
    EXPECT_EQ(ClipToRect(100, 100, 6000000, 5000000, region, ox, oy), 1);
    EXPECT_EQ(ox, 3899);
    EXPECT_EQ(oy, 3249);
}

TEST(CrossLines, EveryOrientationPair)
{
    const CRect region = {0, 0, 100, 100};
    struct Case { FittedLine a, b; int inside; int x, y; };
    const Case cases[] = {
        {{2, 0.5, 0}, {10, 0, 1}, 1, 10, 7},      // y = 2 + x / 2 meets x = 10
        {{10, 0, 1}, {2, 0.5, 0}, 1, 10, 7},
        {{0, 1, 0}, {20, -1, 0}, 1, 10, 10},      // y = x and y = 20 - x
        {{0, 1, 1}, {30, -1, 1}, 1, 15, 15},      // x = y and x = 30 - y
        {{5, 0, 0}, {200, 0, 1}, 0, 200, 5},      // outside: written, answers 0
    };
    for (const Case& c : cases) {
        CPoint p = {-1, -1};
        EXPECT_EQ(CrossInside(c.a, c.b, region, p), c.inside);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

TEST(CrossLines, LinesThatDoNotMeetGiveNoPoint)
{
    const CRect region = {0, 0, 100, 100};
    const FittedLine none[][2] = {
        {{1, 0.5, 0}, {3, 0.5, 0}},   // parallel
        {{1, 2, 0}, {3, 0.5, 1}},     // 1 - s1 s2 = 0
        {{1, 0, 1}, {3, 0, 2}},       // no such orientation
        {{1, 1e300, 0}, {3, 0, 1}},   // crossing far beyond any pixel
    };
    for (const auto& pair : none) {
        CPoint p = {-7, -7};
        EXPECT_EQ(CrossInside(pair[0], pair[1], region, p), 0);
        EXPECT_EQ(p.x, -7);
        EXPECT_EQ(p.y, -7);
    }
}
