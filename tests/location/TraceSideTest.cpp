// Side tracing on a dark square (x and y from 50 to 149) on a bright ground.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "FinderHarness.h"

using namespace dmtest;

namespace {

// The side trace with the settings of the read's first leg: a step of 3,
// sides longer than 42, gaps up to 6 and slopes up to 150.
int TraceSide(SymbolFinder& finder, int x0, int y0, int dx, int dy, int hx, int hy, int qx, int qy,
              const CEdgeTracker& probe, int minCoverage, FittedSide& side)
{
    return finder.TraceSide(x0, y0, dx, dy, hx, hy, qx, qy, probe, 3, 42, 6, 150, minCoverage, side);
}

struct Picture {
    explicit Picture(const std::function<int(int, int)>& shade) : pixels(200 * 200)
    {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                pixels[static_cast<std::size_t>(199 - y) * 200 + x] = static_cast<unsigned char>(shade(x, y));
        view.Attach(pixels.data(), 200, 200, 200, 8);
        const CPoint start[4] = {};
        finder.Prepare(view, {0, 0, 199, 199}, FinderSettings(), dm::TimeLimit(), start);
        probe.Image = &view;
        probe.Threshold = 20;
        probe.HalfWindow = 3;
        probe.Mode = -1;  // from the dark inside out to the bright ground
        probe.StopAt = 1;
        probe.Records = records;
        probe.Capacity = 10;
    }
    std::vector<unsigned char> pixels;
    CDib view;
    SymbolFinder finder;
    CEdgeTracker probe;
    EdgeRecord records[10];
};

bool InSquare(int x, int y) { return x >= 50 && x < 150 && y >= 50 && y < 150; }
int Square(int x, int y) { return InSquare(x, y) ? 30 : 220; }

}  // namespace

TEST(TraceSide, SidesAreFittedAlongTheLargerExtent)
{
    Picture pic(Square);
    struct Case { int x0, y0, dx, dy, hx, hy, qx, qy; int orientation; CPoint a; };
    const Case cases[] = {
        {50, 50, 300, 0, 3, 0, 0, -6, 0, {53, 50}},   // bottom side, probed downwards
        {50, 50, 0, 300, 0, 3, -6, 0, 1, {50, 53}},   // left side, probed leftwards
        {149, 149, -300, 0, -3, 0, 0, 6, 0, {146, 149}},  // top side, walked leftwards
    };
    for (const Case& c : cases) {
        FittedSide side;
        const int length = TraceSide(pic.finder, c.x0, c.y0, c.dx, c.dy, c.hx, c.hy, c.qx, c.qy, pic.probe, 80, side);
        EXPECT_GT(length, 90) << c.dx << "," << c.dy;
        EXPECT_EQ(side.Length, length);
        EXPECT_EQ(side.Orientation, c.orientation);
        EXPECT_EQ(side.A.x, c.a.x);
        EXPECT_EQ(side.A.y, c.a.y);
        EXPECT_NEAR(side.Slope, 0.0, 1e-9);
    }
}

// A short bright streak inside the square is the first edge on the search
// probe, and the side lies beyond the follow probe's reach from it: that
// follow is too short, so the next edge out, the side itself, is taken.
TEST(TraceSide, NextEdgeOnTheProbeIsTriedAfterAPoorOne)
{
    Picture pic([](int x, int y) { return x < 60 && (y == 66 || y == 67) ? 220 : Square(x, y); });
    FittedSide side;
    EXPECT_GT(TraceSide(pic.finder, 50, 60, 300, 0, 3, 0, 0, -6, pic.probe, 80, side), 90);
    EXPECT_EQ(side.A.y, 50);
    EXPECT_EQ(side.B.y, 50);
}

TEST(TraceSide, NoSideWithoutAnEdgeFromOutsideOrWhenShort)
{
    Picture pic(Square);
    FittedSide side;
    // Probing inwards from the ground finds only the wrong polarity.
    EXPECT_EQ(TraceSide(pic.finder, 50, 50, 300, 0, 3, 0, 0, 6, pic.probe, 80, side), 0);
    EXPECT_EQ(side.Length, 0);
    EXPECT_EQ(side.Orientation, -1);
    EXPECT_EQ(TraceSide(pic.finder, 250, 50, 300, 0, 3, 0, 0, -6, pic.probe, 80, side), 0);
    // A square of 40 pixels: its sides fit to about 37, not above 42.
    Picture small([](int x, int y) { return x >= 50 && x < 90 && y >= 50 && y < 90 ? 30 : 220; });
    EXPECT_EQ(TraceSide(small.finder, 50, 50, 300, 0, 3, 0, 0, -6, small.probe, 80, side), 0);
}

// Half a minimum module across an edge and one probe reach along it, for
// the defaults (minimum module 6, reach 6).
TEST(ProbeVectors, HalfAModuleAcrossAndOneReachAlong)
{
    int v[4];
    dm::location::ProbeVectors(0.0, 6, 6, v[0], v[1], v[2], v[3]);
    EXPECT_EQ(v[0], 3);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], 0);
    EXPECT_EQ(v[3], 6);
    dm::location::ProbeVectors(1.0, 6, 6, v[0], v[1], v[2], v[3]);
    EXPECT_EQ(v[0], 2);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 4);
    EXPECT_EQ(v[3], 4);
}
