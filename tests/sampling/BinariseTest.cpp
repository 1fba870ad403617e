#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ByteImage.h"
#include "SamplingHarness.h"
#include "interface/StatusCodes.h"
#include "sampling/InterpolateExtremes.h"


namespace {

struct Fixture {
    ByteImage image{20, 20, 0};
    CcDMCode code;
    dmtest::SamplingDriver reader;
    C2DArray source;
    Fixture(int w, int h)
    {
        reader.Attach(&image.view, &code);
        source.Resize(w, h);
        reader.Modules().Resize(w, h);
        reader.Modules().Fill(9);  // neither 0 nor 1: shows what was written
    }
    unsigned char Module(int x, int y) { return reader.Modules().GetAt(x, y); }
};

}  // namespace

// Two clusters of levels put the threshold at 125; the polarity decides
// which side is on, and a level equal to the threshold counts as dark.
TEST(BinariseGlobal, ThresholdBetweenClustersAndPolarity)
{
    for (int polarity : {1, -1}) {
        Fixture f(10, 10);
        for (int i = 0; i < 100; ++i)
            f.source.SetAt(i % 10, i / 10, i < 50 ? 30 : 220);
        f.source.SetAt(5, 5, 125);
        f.source.SetAt(6, 5, 126);
        f.reader.SetPolarity(polarity);
        ASSERT_EQ(f.reader.BinariseGlobal(f.source), 1);
        const unsigned char on = 1, off = 0;
        EXPECT_EQ(f.Module(0, 0), polarity == 1 ? off : on);       // 30
        EXPECT_EQ(f.Module(9, 9), polarity == 1 ? on : off);       // 220
        EXPECT_EQ(f.Module(5, 5), polarity == 1 ? off : on);       // at the threshold
        EXPECT_EQ(f.Module(6, 5), polarity == 1 ? on : off);       // just above
    }
}

TEST(BinariseGlobal, UniformGridIsRefusedAndLeavesModulesAlone)
{
    Fixture f(8, 8);
    f.source.Fill(140);
    f.reader.SetPolarity(-1);
    EXPECT_EQ(f.reader.BinariseGlobal(f.source), 0);
    EXPECT_EQ(f.Module(3, 3), 9);
}

// One row of 12 cells with anchors at 2 (MAX 200, MIN 40) and 6 (MAX 100,
// MIN 60): the cells between are interpolated, the cells after 6 continue the
// line down to 0 (MAX) or up (MIN), and the cells before 2 stay as they were.
TEST(InterpolateExtremes, LinesBetweenAndAfterAnchors)
{
    C2DArray lo(12, 1), hi(12, 1), range(12, 1);
    lo.Fill(0);
    hi.Fill(0);
    range.Fill(0);
    range.SetAt(2, 0, 100);
    range.SetAt(6, 0, 100);
    hi.SetAt(2, 0, 200);
    hi.SetAt(6, 0, 100);
    lo.SetAt(2, 0, 40);
    lo.SetAt(6, 0, 60);
    hi.SetAt(4, 0, 50);  // an earlier pass's value is averaged in
    dm::sampling::InterpolateExtremes(lo, hi, range);
    const int wantHi[12] = {0, 0, 200, 175, 100, 125, 100, 75, 50, 25, 0, 0};
    const int wantLo[12] = {0, 0, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85};
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(hi.GetAt(x, 0), wantHi[x]) << x;
        EXPECT_EQ(lo.GetAt(x, 0), wantLo[x]) << x;
    }
}

TEST(InterpolateExtremes, SingleAnchorAndNoAnchor)
{
    // Row 0 has one anchor at 3; row 1 has none and keeps its values.
    C2DArray lo(8, 2), hi(8, 2), range(8, 2);
    lo.Fill(0);
    hi.Fill(0);
    range.Fill(0);
    range.SetAt(3, 0, 90);
    range.SetAt(3, 0, 90);
    range.SetAt(0, 1, 0);
    hi.SetAt(3, 0, 180);
    lo.SetAt(3, 0, 20);
    hi.SetAt(5, 1, 77);
    dm::sampling::InterpolateExtremes(lo, hi, range);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(hi.GetAt(x, 0), x < 3 ? 0 : 180) << x;
        EXPECT_EQ(lo.GetAt(x, 0), x < 3 ? 0 : 20) << x;
        EXPECT_EQ(hi.GetAt(x, 1), x == 5 ? 77 : 0) << x;
    }
}

// Without any local contrast worth the name there are no anchors: the
// threshold is 0 everywhere and every cell above 0 counts as bright, even the
// darkest cells of a pattern a global threshold would split.
TEST(BinariseAdaptive, NoAnchorsMeansEverythingBright)
{
    Fixture f(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            f.source.SetAt(x, y, (x + y) % 2 ? 150 : 1);  // every 2 x 2 block has range 149
    f.reader.SetPolarity(-1);
    ASSERT_EQ(f.reader.BinariseAdaptive(f.source), 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(f.Module(x, y), 0) << x << "," << y;
}

// Modules under light that falls off strongly across a non-square grid: a
// single global threshold misreads the dim side, the local thresholds follow
// the light along rows and columns.
TEST(BinariseAdaptive, FollowsUnevenLightingOnANonSquareGrid)
{
    const int w = 32, h = 14;
    std::vector<int> bits(w * h);
    std::srand(7);
    for (int& b : bits)
        b = std::rand() % 2;
    for (int polarity : {1, -1}) {
        Fixture f(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int light = 250 - 6 * x - 3 * y;          // 250 down to 25
                const int on = bits[y * w + x];
                const int bright = polarity == 1 ? on : 1 - on;  // light-on-dark symbols: on is bright
                f.source.SetAt(x, y, static_cast<unsigned char>(bright ? light : light * 2 / 5));
            }
        f.reader.SetPolarity(polarity);
        ASSERT_EQ(f.reader.BinariseGlobal(f.source), 1);
        int globalWrong = 0;
        for (int i = 0; i < w * h; ++i)
            globalWrong += f.Module(i % w, i / w) != bits[i];
        EXPECT_GT(globalWrong, 20);

        ASSERT_EQ(f.reader.BinariseAdaptive(f.source), 1);
        int adaptiveWrong = 0;
        for (int i = 0; i < w * h; ++i)
            adaptiveWrong += f.Module(i % w, i / w) != bits[i];
        // Not perfect (cells whose 2 x 2 block is flat borrow their extremes
        // from neighbours), but within what error correction absorbs.
        EXPECT_LE(adaptiveWrong, w * h / 40) << "polarity " << polarity;
        EXPECT_LT(adaptiveWrong * 5, globalWrong) << "polarity " << polarity;
    }
}
