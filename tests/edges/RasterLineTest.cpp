/*
 * Checks the offsets RasterLine gives for a line from the origin to (dx, dy). It covers known
 * rasters, and connectivity and the end point for every vector up to 13 on each axis. It also
 * checks a fixed-capacity form, which refuses short or null arrays with -1, and a vector form,
 * which resizes its outputs to the point count.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "edges/RasterLine.h"

using namespace dm::edges;

namespace {

using Points = std::vector<std::pair<int, int>>;

// Zips the two coordinate vectors into (x, y) pairs, so a whole raster compares as one value; n is
// the count RasterLine returns.
Points Raster(int dx, int dy)
{
    std::vector<int> xs, ys;
    const int n = RasterLine(dx, dy, xs, ys);
    Points points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(xs[i], ys[i]);
    return points;
}

}  // namespace

TEST(RasterLine, KnownRasters)
{
    struct Case { int dx, dy; Points expected; };
    // The minor coordinate is rounded to the nearest: for (5, 2) its exact values at x = 1 to 4
    // are 0.4, 0.8, 1.2 and 1.6, which give 0, 1, 1 and 2.
    const Case cases[] = {
        {5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {-3, 0, {{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}}},
        {0, 0, {{0, 0}}},
        {0, -2, {{0, 0}, {0, -1}, {0, -2}}},
        {-2, 2, {{0, 0}, {-1, 1}, {-2, 2}}},
        {1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Raster(c.dx, c.dy), c.expected) << c.dx << "," << c.dy;
}

// Every raster is a connected run that steps once per point along the major
// axis and ends exactly at (dx, dy).
TEST(RasterLine, EveryVectorEndsAtItsEndPointInUnitSteps)
{
    for (int dx = -13; dx <= 13; ++dx) {
        for (int dy = -13; dy <= 13; ++dy) {
            const Points p = Raster(dx, dy);
            const int major = std::max(std::abs(dx), std::abs(dy));
            ASSERT_EQ(static_cast<int>(p.size()), major + 1);
            EXPECT_EQ(p.back(), std::make_pair(dx, dy)) << dx << "," << dy;
            for (std::size_t i = 1; i < p.size(); ++i) {
                const int sx = std::abs(p[i].first - p[i - 1].first);
                const int sy = std::abs(p[i].second - p[i - 1].second);
                EXPECT_LE(sx, 1);
                EXPECT_LE(sy, 1);
                EXPECT_EQ(std::max(sx, sy), 1);
            }
        }
    }
}

TEST(RasterLine, FixedArraysAreBounded)
{
    int xs[8];
    int ys[8];
    // The value 77 in ys shows whether a refused call wrote anything.
    for (int& v : ys)
        v = 77;
    // (7, 3) needs 8 points, exactly the capacity, and the last point written is the end point.
    EXPECT_EQ(RasterLine(7, 3, xs, ys, 8), 8);
    EXPECT_EQ(xs[7], 7);
    EXPECT_EQ(ys[7], 3);
    for (int& v : ys)
        v = 77;
    EXPECT_EQ(RasterLine(8, 3, xs, ys, 8), -1);  // needs 9 points
    EXPECT_EQ(ys[0], 77);                          // nothing written
    EXPECT_EQ(RasterLine(1, 1, nullptr, ys, 8), -1);
    EXPECT_EQ(RasterLine(1, 1, xs, nullptr, 8), -1);
}

TEST(RasterLine, GrowableArraysAreResizedToTheLine)
{
    std::vector<int> xs(100, 5), ys(100, 5);
    EXPECT_EQ(RasterLine(2, -1, xs, ys), 3);
    EXPECT_EQ(xs, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ys, (std::vector<int>{0, 0, -1}));  // a tie keeps the minor coordinate
}
