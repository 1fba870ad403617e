// The trace of the L's first edge, entered from a scan line at y0.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "FinderHarness.h"

using namespace dmtest;

namespace {

struct Trace {
    // A 200 x 200 picture; the scan line at y0 runs from the left.
    Trace(const std::function<int(int, int)>& shade, int y0) : pixels(200 * 200)
    {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                pixels[static_cast<std::size_t>(199 - y) * 200 + x] = static_cast<unsigned char>(shade(x, y));
        view.Attach(pixels.data(), 200, 200, 200, 8);
        // What a read would have set before the trace: the initial edge
        // found, corners not yet touched.
        start[0] = start[1] = {-5, -5};
        scan.Image = &view;
        scan.HalfWindow = 3;
        scan.Threshold = 20;
        scan.StopAt = 1;
        scan.Records = records;
        scan.Capacity = 5;
        scan.StartX = 0;
        scan.StartY = y0;
        scan.EndX = 198;
        scan.EndY = y0;
    }
    CPoint Corner(int i) const { return finder.Corners()[i]; }
    int Progress() const { return std::max(146, finder.Progress()); }
    // The trace's status as the read would take it: 139 when it found no
    // candidate, -2 when it yielded one.
    int Run()
    {
        finder.Prepare(view, region, settings, dm::TimeLimit(), start);
        if (scan.Scan(0) != 1)
            return -1;
        if (finder.TraceVerticalEdge(scan) != dm::ReadStatus::Ok)
            return dm::reader::StatusCode(dm::ReadStatus::NoCodeFound);
        Candidate c;
        if (finder.TraceOtherSides(c))
            return -2;
        return dm::reader::StatusCode(dm::ReadStatus::NoCodeFound);
    }
    std::vector<unsigned char> pixels;
    CDib view;
    CRect region = {0, 0, 199, 199};
    FinderSettings settings;
    CPoint start[4] = {};
    SymbolFinder finder;
    CEdgeTracker scan;
    EdgeRecord records[5];
};

// A dark bar 8 pixels wide: its ends are too short to be a symbol's side,
// so the corners stay as the trace left them.
std::function<int(int, int)> Bar(int bottom, int top, double lean = 0)
{
    return [=](int x, int y) {
        const int left = 60 + static_cast<int>(std::floor(lean * (y - bottom)));
        return y >= bottom && y <= top && x >= left && x < left + 8 ? 20 : 230;
    };
}

}  // namespace

TEST(TraceVerticalEdge, RunsUpThenDownFromTheMiddle)
{
    Trace t(Bar(40, 99), 70);
    EXPECT_EQ(t.Run(), 139);
    EXPECT_EQ(t.Progress(), 147);
    // Rows are probed every 3 from y0 = 70: the last stored going up is 97,
    // going down 40; the edge is the last light column, 59.
    EXPECT_EQ(t.Corner(0).y, 97);
    EXPECT_EQ(t.Corner(1).y, 40);
    EXPECT_EQ(t.Corner(0).x, 59);
    EXPECT_EQ(t.Corner(1).x, 59);
}

// A lean of 0.9 columns per row gives slope samples near 90: followed with
// the default limit of 150, not once the limit is below them.
TEST(TraceVerticalEdge, SlopeLimit)
{
    struct Case { double lean; int maxSlope; int progress; };
    for (const Case c : {Case{0.9, 150, 147}, Case{-0.9, 150, 147}, Case{0.9, 80, 146}, Case{-0.9, 80, 146}}) {
        Trace t(Bar(40, 120, c.lean), 70);
        t.settings.MaxSlope = c.maxSlope;
        EXPECT_EQ(t.Run(), 139);
        EXPECT_EQ(t.Progress(), c.progress) << c.lean << " " << c.maxSlope;
    }
}

TEST(TraceVerticalEdge, ShortEdgeIsRejected)
{
    // 14 stored points of 3 rows make the 42 rows needed: entered at 51 and
    // reaching row 90, the bar gives 14 points; ending at 87, 13.
    struct Case { int top; int progress; };
    for (const Case c : {Case{91, 147}, Case{87, 146}}) {
        Trace t(Bar(50, c.top), 51);
        EXPECT_EQ(t.Run(), 139);
        EXPECT_EQ(t.Progress(), c.progress) << c.top;
        EXPECT_EQ(t.Corner(1).y == -5, c.progress == 146);
    }
}

TEST(TraceVerticalEdge, CurvedEdgeNeedsAHigherStraightnessLimit)
{
    // A bow of 4 pixels over 90 rows leaves a residual of about 1.2 pixels:
    // below 25 % of a 6 pixel module, above 15 %.
    auto bowed = [](int x, int y) {
        const double t = (y - 55) / 45.0;
        const int left = 60 + static_cast<int>(std::lround(4 * (1 - t * t)));
        return y >= 10 && y <= 100 && x >= left && x < left + 8 ? 20 : 230;
    };
    for (int straight : {25, 15}) {
        Trace t(bowed, 55);
        t.settings.Straight = straight;
        EXPECT_EQ(t.Run(), 139);
        EXPECT_EQ(t.Progress(), 147);
        EXPECT_EQ(t.Corner(1).y != -5, straight == 25) << straight;
    }
}

// A trace that reaches the region's border going up never turns round: it
// ends there, and both ends of the edge are its last point.
TEST(TraceVerticalEdge, TraceStoppedGoingUpEndsAtItsLastPoint)
{
    Trace t(Bar(100, 199), 130);
    t.region = {0, 0, 199, 190};
    EXPECT_EQ(t.Run(), 139);
    EXPECT_EQ(t.Progress(), 147);
    EXPECT_EQ(t.Corner(0).y, 190);
    EXPECT_EQ(t.Corner(1).y, 190);
}
