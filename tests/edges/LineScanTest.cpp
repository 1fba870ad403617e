// The edge search along rasterised lines in an image view.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "GreyImage.h"
#include "edges/CEdgeTracker.h"

namespace {

// Dark left half, bright right half from x = 40; image 80 x 40.
int Step(int x, int) { return x < 40 ? 30 : 220; }

struct LineScan {
    explicit LineScan(const CDib& image)
    {
        tracker.Image = &image;
        tracker.HalfWindow = 3;
        tracker.Threshold = 20;
        tracker.StopAt = 0;
        tracker.Records = records;
        tracker.Capacity = 10;
    }
    void Line(int x0, int y0, int x1, int y1)
    {
        tracker.StartX = x0;
        tracker.StartY = y0;
        tracker.EndX = x1;
        tracker.EndY = y1;
    }
    CEdgeTracker tracker;
    EdgeRecord records[10];
};

}  // namespace

TEST(LineScan, EdgePointLiesOnTheEdgeInBothDirections)
{
    GreyImage img(80, 40, Step);
    LineScan s(img.view);
    struct Case { int x0, y0, x1, y1; int direction; int x; int y; };
    const Case cases[] = {
        {0, 10, 78, 10, -1, 39, 10},   // rising to the right: last dark pixel
        {78, 20, 0, 20, 1, 40, 20},    // falling to the left: last bright pixel
        {20, 5, 60, 25, -1, 39, 14},   // slanted
    };
    for (const Case& c : cases) {
        s.Line(c.x0, c.y0, c.x1, c.y1);
        ASSERT_EQ(s.tracker.Scan(0), 1);
        EXPECT_EQ(s.records[0].Direction, c.direction);
        int x = -1, y = -1;
        ASSERT_EQ(s.tracker.GetEdgePoint(0, x, y), 0);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(LineScan, ModeSelectsThePolarity)
{
    GreyImage img(80, 40, Step);
    LineScan s(img.view);
    s.Line(0, 10, 78, 10);
    s.tracker.Mode = 1;  // falling only: this edge rises
    EXPECT_EQ(s.tracker.Scan(0), 0);
    s.tracker.Mode = -1;
    EXPECT_EQ(s.tracker.Scan(0), 1);
}

// A probe of fixed shape is moved by its start point alone.
TEST(LineScan, KeptShapeIsScannedFromTheNewStart)
{
    GreyImage img(80, 40, Step);
    LineScan s(img.view);
    s.Line(0, 10, 12, 10);
    EXPECT_EQ(s.tracker.Scan(0), 0);  // all dark
    s.tracker.StartX = 33;              // end point left where it was
    ASSERT_EQ(s.tracker.Scan(1), 1);
    EXPECT_EQ(s.tracker.Count, 13);
    EXPECT_EQ(s.tracker.GetEdgePoint(0).x, 39);
}

// The raster follows the line vector; an unchanged vector keeps it.
TEST(LineScan, RasterIsRedoneOnlyForANewVector)
{
    GreyImage img(80, 40, Step);
    LineScan s(img.view);
    s.Line(30, 10, 50, 10);
    ASSERT_EQ(s.tracker.Scan(0), 1);
    EXPECT_EQ(s.tracker.RasterCount(), 21);
    s.Line(20, 5, 60, 25);
    ASSERT_EQ(s.tracker.Scan(0), 1);
    EXPECT_EQ(s.tracker.RasterCount(), 41);
    EXPECT_EQ(s.tracker.OffsetY(40), 20);
    EXPECT_EQ(s.tracker.GetEdgePoint(0).y, 14);
}

// A scan line resuming beyond an edge keeps the start of its raster; a
// line in the other direction or off the axis gets its own.
TEST(LineScan, ShorterAxisLineReusesTheRasterStart)
{
    GreyImage img(80, 40, Step);
    LineScan s(img.view);
    struct Case { int x0, y0, x1, y1; int count; int lastX, lastY; int edgeX; };
    const Case cases[] = {
        {0, 10, 78, 10, 79, 78, 0, 39},
        {30, 10, 78, 10, 49, 48, 0, 39},    // resumed further right
        {0, 12, 78, 12, 79, 78, 0, 39},     // the next scan line, full length again
        {78, 12, 20, 12, 59, -58, 0, 40},   // from the right
        {50, 12, 20, 12, 31, -30, 0, 40},
        {45, 2, 45, 30, 29, 0, 28, -1},     // vertical: no edge along it
        {45, 5, 45, 30, 26, 0, 25, -1},
        {30, 5, 45, 30, 26, 15, 25, 39},    // slanted
    };
    for (const Case& c : cases) {
        s.Line(c.x0, c.y0, c.x1, c.y1);
        const int edges = s.tracker.Scan(0);
        ASSERT_EQ(s.tracker.RasterCount(), c.count) << c.x0 << "," << c.y0;
        EXPECT_EQ(s.tracker.OffsetX(c.count - 1), c.lastX);
        EXPECT_EQ(s.tracker.OffsetY(c.count - 1), c.lastY);
        if (c.edgeX < 0) {
            EXPECT_EQ(edges, 0);
        } else {
            ASSERT_EQ(edges, 1);
            EXPECT_EQ(s.tracker.GetEdgePoint(0).x, c.edgeX);
        }
    }
}

TEST(LineScan, ScanEndsWhereTheRegionEnds)
{
    GreyImage img(80, 40, Step);
    CRect roi = {0, 0, 40, 39};  // only the dark side is readable
    ASSERT_EQ(img.view.SetRoi(roi), 0);
    LineScan s(img.view);
    s.Line(0, 10, 78, 10);
    EXPECT_EQ(s.tracker.Scan(0), 0);
    // The last readable position closes the run: the edge is kept.
    roi.right = 43;
    ASSERT_EQ(img.view.SetRoi(roi), 0);
    ASSERT_EQ(s.tracker.Scan(0), 1);
    EXPECT_EQ(s.tracker.GetEdgePoint(0).x, 39);
    s.Line(-20, 10, 78, 10);  // starting outside reads nothing
    EXPECT_EQ(s.tracker.Scan(0), 0);
}

TEST(LineScan, MissingRasterOrIndexIsRefused)
{
    GreyImage img(80, 40, Step);
    LineScan s(img.view);
    s.Line(0, 10, 78, 10);
    EXPECT_EQ(s.tracker.Scan(1), -1);  // nothing rasterised yet
    int x = 0, y = 0;
    EXPECT_EQ(s.tracker.GetEdgePoint(0, x, y), -1);
    ASSERT_EQ(s.tracker.Scan(0), 1);
    EXPECT_EQ(s.tracker.GetEdgePoint(1, x, y), -1);
    EXPECT_EQ(s.tracker.GetEdgePoint(-1, x, y), -1);
}

// A copy takes the settings, never the raster.
TEST(LineScan, CopiedSettingsRasteriseAfresh)
{
    GreyImage img(80, 40, Step);
    LineScan s(img.view);
    s.Line(0, 10, 78, 10);
    ASSERT_EQ(s.tracker.Scan(0), 1);
    CEdgeTracker copy;
    copy.CopySettings(s.tracker);
    EXPECT_EQ(copy.RasterCount(), 0);
    EXPECT_EQ(copy.Scan(1), -1);
    EXPECT_EQ(copy.Scan(0), 1);
    EXPECT_EQ(s.tracker.RasterCount(), 79);
}

// Every pixel depth finds the same edges as a profile of the grey levels the
// view answers along the same line.
TEST(LineScan, EveryDepthScansLikeItsGreyProfile)
{
    constexpr int kWidth = 40;
    constexpr int kHeight = 12;
    // Bright bars on dark ground, their edges at different x in every row.
    auto bright = [](int x, int y) { return (x + y / 2) % 13 >= 6; };
    for (int depth : {1, 2, 4, 8, 24, 32}) {
        const int stride = (kWidth * depth + 31) / 32 * 4;
        std::vector<unsigned char> bytes(static_cast<std::size_t>(stride) * kHeight, 0);
        for (int row = 0; row < kHeight; ++row)
            for (int x = 0; x < kWidth; ++x) {
                if (!bright(x, row))
                    continue;
                unsigned char* line = bytes.data() + static_cast<std::size_t>(row) * stride;
                if (depth >= 8) {
                    for (int b = 0; b < depth / 8; ++b)
                        line[x * (depth / 8) + b] = static_cast<unsigned char>(200 + 20 * b);
                } else {
                    const int bit = x * depth;
                    line[bit / 8] |= static_cast<unsigned char>(((1u << depth) - 1u) << (8 - depth - bit % 8));
                }
            }
        for (bool mirror : {false, true}) {
            CDib view;
            view.Attach(bytes.data(), kWidth, kHeight, stride, depth);
            view.SetMirror(mirror, false);
            LineScan s(view);
            s.tracker.Threshold = 10;
            // Inside the region, which leaves out the last column and row.
            const std::array<std::array<int, 4>, 3> lines = {{{0, 3, 38, 3}, {38, 8, 0, 8}, {2, 0, 37, 10}}};
            for (const std::array<int, 4>& line : lines) {
                s.Line(line[0], line[1], line[2], line[3]);
                ASSERT_GE(s.tracker.Scan(0), 0);
                const int found = s.tracker.EdgeCount;
                std::vector<EdgeRecord> fromImage(s.records, s.records + found);
                std::vector<int> profile;
                for (int i = 0; i < s.tracker.Count; ++i)
                    profile.push_back(view.ReadPixel(line[0] + s.tracker.OffsetX(i), line[1] + s.tracker.OffsetY(i)));
                CEdgeTracker byProfile;
                byProfile.Image = &view;
                byProfile.HalfWindow = 3;
                byProfile.Threshold = 10;
                byProfile.Records = s.records;
                byProfile.Capacity = 10;
                ASSERT_EQ(byProfile.ScanProfile(profile.data(), static_cast<int>(profile.size())), found)
                    << "depth " << depth;
                EXPECT_GT(found, 1) << "depth " << depth;
                for (int i = 0; i < found; ++i) {
                    EXPECT_EQ(s.records[i].Position, fromImage[static_cast<std::size_t>(i)].Position) << "depth " << depth;
                    EXPECT_EQ(s.records[i].Strength, fromImage[static_cast<std::size_t>(i)].Strength) << "depth " << depth;
                    EXPECT_EQ(s.records[i].Direction, fromImage[static_cast<std::size_t>(i)].Direction) << "depth " << depth;
                }
            }
        }
    }
}
