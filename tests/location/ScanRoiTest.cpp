// The scan driver through whole reads: region checks, the scan-line levels,
// the adapted threshold and the codes a read leaves when nothing is found.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "FinderHarness.h"

using namespace dmtest;

namespace {

struct Picture {
    Picture(int width, int height, const std::function<int(int, int)>& shade)
        : pixels(static_cast<std::size_t>(width) * height)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<std::size_t>(height - 1 - y) * width + x] = static_cast<unsigned char>(shade(x, y));
        view.Attach(pixels.data(), width, height, width, 8);
        code.SetAutoSize();
        code.SetTimeout(0);
    }
    int Read() { return reader.Read(&view, &code); }
    std::vector<unsigned char> pixels;
    CDib view;
    CcDMCode code;
    CcDMRead reader;
};

int White(int, int) { return 255; }

}  // namespace

TEST(ScanRoi, RegionMustSpanTenMinimumModules)
{
    struct Case { CRect roi; int error; };
    const Case cases[] = {
        {{0, 0, 80, 59}, 136},  // 59 rows high
        {{0, 0, 80, 60}, 0},    // 60 is enough; nothing found
        {{10, 0, 69, 80}, 136}, // 59 wide
        {{10, 0, 70, 80}, 0},
        {{80, 80, 10, 10}, 136},  // inverted
    };
    for (const Case& c : cases) {
        Picture pic(100, 100, White);
        ASSERT_EQ(pic.view.SetRoi(c.roi), 0);
        EXPECT_EQ(pic.Read(), 16);
        EXPECT_EQ(pic.code.GetError(), c.error) << c.roi.left << "," << c.roi.top << "," << c.roi.right << "," << c.roi.bottom;
        EXPECT_EQ(pic.code.GetProgress(), 145);
    }
}

// With 480 rows and a minimum module of 6 the finest lines lie 3.75 rows
// apart (rows 3, 7, 11, 15, 18, ...): a feature on rows 16 and 17 falls
// between them, one reaching row 18 is crossed. A further level would
// cross both.
TEST(ScanRoi, FinestLinesAreHalfAMinimumModuleApart)
{
    struct Case { int firstRow, lastRow; int progress; };
    const Case cases[] = {{16, 17, 145}, {16, 18, 146}, {4, 6, 145}, {4, 7, 146}, {238, 239, 145}, {239, 240, 146}};
    for (const Case& c : cases) {
        Picture pic(100, 481, [&](int x, int y) { return x >= 40 && x < 60 && y >= c.firstRow && y <= c.lastRow ? 0 : 255; });
        EXPECT_EQ(pic.Read(), 16);
        EXPECT_EQ(pic.code.GetProgress(), c.progress) << "rows " << c.firstRow << " to " << c.lastRow;
    }
}

TEST(ScanRoi, CandidateIsTracedWithTheAdaptedThreshold)
{
    struct Case { int adapt; int threshold; };
    for (const Case c : {Case{50, 30}, Case{0, 20}, Case{100, 61}, Case{33, 20}}) {
        // A step of 61 grey levels gives an edge of strength 61. (A larger
        // step would also be found again, weaker, by the scan that resumes
        // at its edge point.)
        Picture pic(120, 120, [](int x, int) { return x < 60 ? 100 : 161; });
        FinderSettings settings;
        settings.EdgeAdapt = c.adapt;
        SymbolFinder finder;
        const FinderRun run = RunFinder(finder, pic.view, settings);
        EXPECT_GE(run.Progress, 146);
        EXPECT_EQ(finder.EdgeProbeThreshold(), c.threshold) << c.adapt;
    }
}

TEST(ScanRoi, NothingFoundLeavesTheStatusAlone)
{
    Picture pic(200, 200, White);
    pic.code.Initialise(1);
    pic.code.SetAutoSize();
    EXPECT_EQ(pic.Read(), 16);
    EXPECT_EQ(pic.code.GetError(), 0);
    EXPECT_EQ(pic.code.GetProgress(), 145);
}

TEST(ScanRoi, DeadlineInThePastStopsBeforeTheFirstLine)
{
    Picture pic(200, 200, [](int x, int) { return x < 100 ? 0 : 255; });
    pic.code.SetTimeout(-1);
    EXPECT_EQ(pic.Read(), 16);
    EXPECT_EQ(pic.code.GetError(), 138);
    EXPECT_EQ(pic.code.GetProgress(), 145);
}
