/*
 * Tests the module pitch measurement at two levels: AccumulateSpacings folding edge spacings
 * toward an estimated period, and MeasureModulePitch on finder-and-timing frames drawn straight
 * into a byte image. Frame draws a frame and gives its corners in engine coordinates. Reader
 * attaches a SamplingDriver with those corners, the polarity and a starting progress, so a test
 * can call MeasureModulePitch alone. Results are checked in thousandths of a pixel, together with
 * the error and progress the record keeps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ByteImage.h"
#include "SamplingHarness.h"
#include "edges/EdgeRecord.h"
#include "interface/StatusCodes.h"
#include "sampling/AccumulateSpacings.h"


namespace {

// Only Position is set; every other field keeps its default, so the cases depend on positions
// alone.
std::vector<EdgeRecord> Edges(std::initializer_list<int> positions)
{
    std::vector<EdgeRecord> edges;
    for (int p : positions) {
        EdgeRecord r;
        r.Position = p;
        edges.push_back(r);
    }
    return edges;
}

// The finder and timing frame of a rows x cols symbol, dark on light, with
// modules of mw x mh pixels, upright with its top-left corner at (ox, oy) in
// image rows counted downward; answers the four corners in engine
// coordinates (y up): [0] top-left, [1] bottom-left (the L's vertex),
// [2] bottom-right, [3] top-right.
struct Frame {
    ByteImage image;
    CPoint corners[4];
    Frame(int rows, int cols, double mw, double mh, bool timing = true) : image(static_cast<int>(cols * mw) + 40, static_cast<int>(rows * mh) + 40, 230)
    {
        const int ox = 20, top = 20;
        for (int py = 0; py < image.height; ++py)
            for (int px = 0; px < image.width; ++px) {
                const int c = static_cast<int>(std::floor((px - ox) / mw));
                const int r = static_cast<int>(std::floor((py - top) / mh));
                if (r < 0 || c < 0 || r >= rows || c >= cols)
                    continue;
                // The solid left column and bottom row form the finder. With timing on, the top
                // row is dark in even columns and the right column in odd rows. Without timing,
                // both are drawn solid and lose the alternation.
                const bool solid = c == 0 || r == rows - 1;
                const bool dashed = (r == 0 && c % 2 == 0) || (c == cols - 1 && r % 2 == 1);
                if (solid || (timing ? dashed : r == 0 || c == cols - 1))
                    image.pixels[static_cast<size_t>(py) * image.width + px] = 30;
            }
        // Image row py is engine y = height - 1 - py; a corner sits on the pixel boundary.
        const int left = ox, right = ox + static_cast<int>(std::lround(cols * mw));
        // Image row `top` is engine y height - 1 - top, and its upper boundary is one above that,
        // at height - top. A height of 190 with 150 pixels of symbol gives yTop 170 and yBottom
        // 20.
        const int yTop = image.height - top, yBottom = image.height - top - static_cast<int>(std::lround(rows * mh));
        corners[0] = {left, yTop};
        corners[1] = {left, yBottom};
        corners[2] = {right, yBottom};
        corners[3] = {right, yTop};
    }
};

struct Reader {
    CcDMCode code;
    dmtest::SamplingDriver reader;
    explicit Reader(Frame& f)
    {
        code.SetAutoSize();
        reader.Attach(&f.image.view, &code);
        reader.SetCorners(f.corners);
        reader.SetPolarity(-1);
        // Progress starts at kOtherEdgesFound, so a successful measurement can be seen advancing
        // it to kPitchFound.
        reader.SetProgress(dm::kOtherEdgesFound);
    }
};

}  // namespace

TEST(AccumulateSpacings, SpacingsAreBroughtBackToOnePeriod)
{
    struct Case {
        const char* what;
        std::vector<EdgeRecord> edges;
        long long estimate, sum, spans;
    };
    // Estimates and sums are in thousandths of a pixel. By the expected values, 32 counts as one
    // span of 16 and 48 as one span of 16. The 5 and 11 merge into 16. 40 is divided to 20 and
    // then 13.33 and stops there, since 10 lies farther from 16.
    const Case cases[] = {
        {"ideal period of 16", Edges({3, 19, 35, 51}), 16000, 48000, 3},
        {"one missing edge: 32 halves", Edges({3, 19, 51, 67}), 16000, 48000, 3},
        {"two missing edges: 48 is three periods", Edges({0, 48}), 16000, 16000, 1},
        {"spurious edge inside a period is merged", Edges({0, 16, 21, 32, 48}), 16000, 48000, 3},
        {"divided while it comes closer: 40, 20, 13.3", Edges({0, 40}), 16000, 13333, 1},
        {"fewer than two edges", Edges({7}), 16000, 0, 0},
    };
    for (const Case& c : cases) {
        long long sum = 0, spans = 0;
        dm::sampling::AccumulateSpacings(c.edges.data(), static_cast<int>(c.edges.size()), c.estimate, sum, spans);
        EXPECT_EQ(sum, c.sum) << c.what;
        EXPECT_EQ(spans, c.spans) << c.what;
    }
}

// The pitch along both timing sides of a drawn frame comes out within a
// hundredth of the drawn module size, and the size follows from it.
TEST(MeasureModulePitch, PitchOfDrawnTimingPatterns)
{
    struct Case {
        int rows, cols;
        double pitch;
        int minModule;
    };
    const Case cases[] = {
        {20, 20, 8.0, 6}, {16, 36, 7.0, 6}, {12, 12, 12.5, 6}, {44, 44, 6.0, 6}, {26, 26, 3.0, 2}, {8, 32, 10.0, 8},
    };
    for (const Case& c : cases) {
        Frame f(c.rows, c.cols, c.pitch, c.pitch);
        Reader r(f);
        r.code.SetMinModuleSize(c.minModule);
        ASSERT_EQ(r.reader.MeasureModulePitch(), dm::kNoErrors) << c.rows << "x" << c.cols;
        const CSize m = r.code.GetModuleSize();
        // pitch · 10 is a hundredth of the pitch in these units, so an 8-pixel module must read
        // 8000 ± 80.
        EXPECT_NEAR(m.cx, c.pitch * 1000, c.pitch * 10) << c.rows << "x" << c.cols;
        EXPECT_NEAR(m.cy, c.pitch * 1000, c.pitch * 10) << c.rows << "x" << c.cols;
        EXPECT_EQ(r.code.GetProgress(), dm::kPitchFound);
    }
}

TEST(MeasureModulePitch, RejectedPitches)
{
    struct Case {
        const char* what;
        double mw, mh;
        bool timing;
    };
    // Modules of 12 by 6 pixels give the two sides pitches in the ratio 2, which is refused.
    const Case cases[] = {
        {"pitches in the ratio 2", 12.0, 6.0, true},
        {"no timing pattern", 8.0, 8.0, false},
    };
    for (const Case& c : cases) {
        Frame f(20, 20, c.mw, c.mh, c.timing);
        Reader r(f);
        EXPECT_EQ(r.reader.MeasureModulePitch(), dm::kModuleSizeError) << c.what;
        EXPECT_EQ(r.code.GetError(), dm::kModuleSizeError) << c.what;
    }
}

TEST(MeasureModulePitch, TimeLimitEndsTheMeasurement)
{
    Frame f(20, 20, 8.0, 8.0);
    Reader r(f);
    r.reader.SetDeadline(1);
    EXPECT_EQ(r.reader.MeasureModulePitch(), dm::kTimedOut);
    EXPECT_EQ(r.code.GetError(), dm::kTimedOut);
}
