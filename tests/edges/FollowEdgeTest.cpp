// The edge follower: a probe across a vertical edge slid up a straight path.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GreyImage.h"
#include "edges/CEdgeTracker.h"

namespace {

struct Follow {
    // The probe runs 19 points to the right from (startX, 2); the edge is
    // expected at its position 19 / 3 + 1 = 7.
    Follow(const CDib& image, int startX)
    {
        probe.Image = &image;
        probe.HalfWindow = 3;
        probe.Threshold = 20;
        probe.Mode = -1;
        probe.StopAt = 1;
        probe.Records = records;
        probe.Capacity = 10;
        probe.StartX = startX;
        probe.StartY = 2;
        probe.EndX = startX + 18;
        probe.EndY = 2;
        probe.PrepareLine(0);
    }
    int Run(int length, int step, int maxGap, int maxDeviation, int capacity = 100)
    {
        std::vector<int> px(static_cast<std::size_t>(length) + 1, 0), py(static_cast<std::size_t>(length) + 1);
        for (int i = 0; i <= length; ++i)
            py[static_cast<std::size_t>(i)] = i;
        xs.assign(static_cast<std::size_t>(capacity) + 1, -7);
        ys.assign(static_cast<std::size_t>(capacity) + 1, -7);
        return probe.FollowEdge(px.data(), py.data(), length, step, xs.data(), ys.data(), capacity, maxGap,
                                maxDeviation, &coverage);
    }
    CEdgeTracker probe;
    EdgeRecord records[10];
    std::vector<int> xs, ys;
    int coverage = -1;
};

// Bright from x = 40: the rising edge is found at x = 39.
int Straight(int x, int) { return x < 40 ? 30 : 220; }

}  // namespace

TEST(FollowEdge, EdgeAtTheExpectedPointIsTakenAtEveryPlacement)
{
    GreyImage img(80, 100, Straight);
    Follow f(img.view, 32);
    ASSERT_EQ(f.Run(30, 3, 4, 6), 10);
    EXPECT_EQ(f.coverage, 100);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(f.xs[k], 39);
        EXPECT_EQ(f.ys[k], 2 + 3 * k);
    }
}

TEST(FollowEdge, EmptyPathRecordsNothing)
{
    GreyImage img(80, 100, Straight);
    Follow f(img.view, 32);
    EXPECT_EQ(f.Run(0, 3, 4, 6), 0);
    EXPECT_EQ(f.coverage, 0);
    EXPECT_EQ(f.Run(30, 0, 4, 6), 0);  // a step that never advances
    EXPECT_EQ(f.coverage, 0);
}

// Misses of maxGap path points in a row are bridged; one step more ends the
// follow, and the coverage counts only the path walked before the gap.
TEST(FollowEdge, GapsUpToTheLimitAreBridged)
{
    struct Case { int bandTop; int found; int coverage; int lastY; };
    const Case cases[] = {
        {19, 18, 90, 59},   // misses at y 14 and 17: gap 6
        {22, 4, 133, 11},   // misses at y 14, 17, 20: gap 9 stops at i = 18
    };
    for (const Case& c : cases) {
        GreyImage img(80, 100, [&](int x, int y) { return y >= 14 && y <= c.bandTop ? 30 : Straight(x, y); });
        Follow f(img.view, 32);
        ASSERT_EQ(f.Run(60, 3, 6, 6), c.found) << c.bandTop;
        EXPECT_EQ(f.coverage, c.coverage);
        EXPECT_EQ(f.ys[static_cast<std::size_t>(c.found) - 1], c.lastY);
    }
}

// An edge drifting sideways by a quarter pixel per row leaves the probe's
// reach within 48 rows unless the probe is re-centred.
TEST(FollowEdge, DriftingEdgeIsKeptUnderTheProbe)
{
    GreyImage img(120, 100, [](int x, int y) { return x < 40 + y / 4 ? 30 : 220; });
    Follow f(img.view, 32);
    ASSERT_EQ(f.Run(90, 3, 4, 6), 30);
    for (int k = 0; k < 30; ++k)
        EXPECT_NEAR(f.xs[k], 39 + f.ys[k] / 4, 1) << "y " << f.ys[k];
}

// A sideways jump beyond maxDeviation counts as a gap: bridged when the step
// fits in maxGap, the end of the follow otherwise.
TEST(FollowEdge, OutlyingEdgeCountsAsAGap)
{
    GreyImage img(80, 100, [](int x, int y) { return x < (y >= 11 ? 44 : 40) ? 30 : 220; });
    struct Case { int maxGap; int found; };
    for (const Case c : {Case{6, 10}, Case{2, 3}}) {
        Follow f(img.view, 32);
        EXPECT_EQ(f.Run(30, 3, c.maxGap, 2), c.found) << c.maxGap;
    }
}

TEST(FollowEdge, OutputIsBoundedByItsCapacity)
{
    GreyImage img(80, 100, Straight);
    Follow f(img.view, 32);
    EXPECT_EQ(f.Run(30, 3, 4, 6, 4), 4);
    EXPECT_EQ(f.xs[4], -7);
    EXPECT_EQ(f.ys[4], -7);
}
