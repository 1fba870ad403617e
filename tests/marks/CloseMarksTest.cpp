// The closing that joins a mark's dots: gaps narrower than the window fill
// with the marks' colour, light modules wider than it keep theirs, either
// polarity, and the region comes out top row first from a view counted
// upward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <cstdint>
#include <vector>

#include "marks/CloseMarks.h"
#include "support/TestName.h"

namespace mk = dorvane::marks;

namespace {

// A grey picture stored top row first; Set and At count y upward, as the view does.
struct Picture {
    int width, height;
    std::vector<std::uint8_t> pixels;
    Picture(int w, int h, std::uint8_t ground) : width(w), height(h), pixels(static_cast<size_t>(w) * h, ground) {}
    std::uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(height - 1 - y) * width + x]; }
    dorvane::detector::GreyView View() const { return {pixels.data(), width, height, width}; }
    void Disc(double cx, double cy, double radius, std::uint8_t level)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius)
                    At(x, y) = level;
    }
};

// Pixel (x, y upward) of a closed whole picture, stored top row first.
std::uint8_t ClosedAt(const std::vector<std::uint8_t>& out, const Picture& p, int x, int y)
{
    return out[static_cast<size_t>(p.height - 1 - y) * p.width + x];
}

struct JoinCase {
    const char* name;
    double degrees;          // direction of the row of dots
    mk::CloseWindow window;
    bool joined;             // the point between two dots takes the dots' colour
};

class JoinDots : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinDots, GapBetweenDotsFillsOnlyWhenTheWindowSpansIt)
{
    // Dots 4 pixels across at a pitch of 8: gaps of 4 pixels.
    const JoinCase& c = GetParam();
    for (const bool dark : {true, false}) {
        Picture p(64, 64, dark ? 200 : 40);
        const double a = c.degrees * 3.14159265358979 / 180, dx = std::cos(a), dy = std::sin(a);
        for (int k = -2; k <= 2; ++k)
            p.Disc(32 + 8 * k * dx, 32 + 8 * k * dy, 2, dark ? 40 : 200);
        std::vector<std::uint8_t> out, scratch;
        ASSERT_TRUE(mk::CloseRegion(p.View(), {0, 0, 64, 64}, {c.window}, dark, out, scratch));
        const int mx = static_cast<int>(32 + 4 * dx), my = static_cast<int>(32 + 4 * dy);
        const bool marked = dark ? ClosedAt(out, p, mx, my) < 120 : ClosedAt(out, p, mx, my) > 120;
        EXPECT_EQ(marked, c.joined) << (dark ? "dark dots" : "light dots");
        // The dots themselves keep their colour, the ground far off its own.
        EXPECT_EQ(ClosedAt(out, p, 32, 32), dark ? 40 : 200);
        EXPECT_EQ(ClosedAt(out, p, 2, 60), dark ? 200 : 40);
    }
}

INSTANTIATE_TEST_SUITE_P(Marks, JoinDots,
                         ::testing::Values(JoinCase{"along x, window too small", 0, {1, 0}, false},
                                           JoinCase{"along x", 0, {2, 1}, true},
                                           JoinCase{"turned 45 degrees", 45, {2, 1}, true},
                                           JoinCase{"turned 30 degrees", 30, {2, 1}, true}),
                         [](const auto& info) { return dmtest::TestName(info.param.name); });

TEST(CloseMarks, ALightModuleWiderThanTheWindowKeepsItsMiddle)
{
    // A 10 x 10 light hole in a dark square: the window reaches 4 pixels.
    Picture p(48, 48, 200);
    for (int y = 8; y < 40; ++y)
        for (int x = 8; x < 40; ++x)
            p.At(x, y) = (x >= 19 && x < 29 && y >= 19 && y < 29) ? 200 : 40;
    std::vector<std::uint8_t> out, scratch;
    ASSERT_TRUE(mk::CloseRegion(p.View(), {0, 0, 48, 48}, {{2, 1}}, true, out, scratch));
    EXPECT_EQ(ClosedAt(out, p, 24, 24), 200);
}

TEST(CloseMarks, GrowingKeepsTheMarksGrownWhereClosingTakesThemBack)
{
    // One small dot: grown by a window of {1, 1} (3 pixels along the axes) it
    // reaches 3 pixels beyond its edge; closed, it is as small as before.
    Picture p(32, 32, 200);
    p.Disc(16, 16, 1, 40);
    std::vector<std::uint8_t> grown, closed, scratch;
    ASSERT_TRUE(mk::CloseRegion(p.View(), {0, 0, 32, 32}, {{1, 1}, true}, true, grown, scratch));
    ASSERT_TRUE(mk::CloseRegion(p.View(), {0, 0, 32, 32}, {{1, 1}}, true, closed, scratch));
    EXPECT_EQ(ClosedAt(grown, p, 18, 15), 40);
    EXPECT_EQ(ClosedAt(closed, p, 18, 15), 200);
    EXPECT_EQ(ClosedAt(closed, p, 15, 15), 40);
}

struct ScratchCase {
    const char* name;
    double degrees;   // the scratch's direction, from the x axis
};

class ClearScratch : public ::testing::TestWithParam<ScratchCase> {};

TEST_P(ClearScratch, AScratchAcrossTheDotsGoesAndTheDotsBesideItStay)
{
    // Dots 6 pixels across at a pitch of 10 and a line 3 pixels wide of the
    // dots' own colour through the middle: without the lines cleared the
    // closing keeps the line; cleared, its pixels between the dots take the
    // ground's level, and the dots off it keep theirs.
    const ScratchCase& c = GetParam();
    for (const bool dark : {true, false}) {
        const std::uint8_t ground = dark ? 190 : 60, ink = dark ? 60 : 190;
        Picture p(96, 96, ground);
        for (int j = 0; j < 9; ++j)
            for (int i = 0; i < 9; ++i)
                p.Disc(8 + 10 * i, 8 + 10 * j, 3, ink);
        const double a = c.degrees * 3.14159265358979 / 180, dx = std::cos(a), dy = std::sin(a);
        auto fromLine = [&](double x, double y) { return std::abs((x - 53) * dy - (y - 53) * dx); };
        auto fromDots = [](double x, double y) {
            double d = 1e9;
            for (int j = 0; j < 9; ++j)
                for (int i = 0; i < 9; ++i)
                    d = std::min(d, std::hypot(x - (8 + 10 * i), y - (8 + 10 * j)));
            return d;
        };
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x)
                if (fromLine(x + 0.5, y + 0.5) <= 1.5)
                    p.At(x, y) = ink;
        // A pixel on the line between dots (the line runs between two rows
        // of dots), and a dot's middle far off it.
        int lx = -1, ly = -1, ox = -1, oy = -1;
        for (int y = 16; y < 80 && lx < 0; ++y)
            for (int x = 16; x < 80 && lx < 0; ++x)
                if (fromDots(x + 0.5, y + 0.5) > 5 && fromLine(x + 0.5, y + 0.5) < 0.8)
                    lx = x, ly = y;
        for (int k = 0; k < 81 && ox < 0; ++k)
            if (fromLine(8 + 10 * (k % 9), 8 + 10 * (k / 9)) > 10 && fromDots(8 + 10 * (k % 9), 48) < 100)
                ox = 8 + 10 * (k % 9), oy = 8 + 10 * (k / 9);
        ASSERT_GE(lx, 0);
        ASSERT_GE(ox, 0);
        std::vector<std::uint8_t> plain, cleared, scratch;
        mk::Shaping shaping{{1, 0}};
        ASSERT_TRUE(mk::CloseRegion(p.View(), {0, 0, 96, 96}, shaping, dark, plain, scratch));
        shaping.clearScratches = true;
        ASSERT_TRUE(mk::CloseRegion(p.View(), {0, 0, 96, 96}, shaping, dark, cleared, scratch));
        const char* which = dark ? "dark" : "light";
        EXPECT_NEAR(ClosedAt(plain, p, lx, ly), ink, 30) << which;
        EXPECT_NEAR(ClosedAt(cleared, p, lx, ly), ground, 30) << which;
        EXPECT_NEAR(ClosedAt(cleared, p, ox, oy), ink, 30) << which;
    }
}

INSTANTIATE_TEST_SUITE_P(Marks, ClearScratch,
                         ::testing::Values(ScratchCase{"along_x", 0}, ScratchCase{"at_30_degrees", 30},
                                           ScratchCase{"at_80_degrees", 80}, ScratchCase{"at_120_degrees", 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CloseMarks, FlatteningLevelsTheGroundAndRaisesAFaintMarksContrast)
{
    // Light falling off from 220 at the left to 120 at the right, two dark
    // squares of 15 levels below it, one at either side: the detector sees
    // no edge in 15 levels. Levelled with a gain of 3, both grounds come out
    // near mid grey and both squares 45 levels below.
    Picture p(128, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            const int level = 220 - 100 * x / 127;
            const bool square = y >= 26 && y < 38 && ((x >= 14 && x < 26) || (x >= 102 && x < 114));
            p.At(x, y) = static_cast<std::uint8_t>(square ? level - 15 : level);
        }
    mk::Shaping shaping{{1, 0}};
    shaping.flattenRadius = 16;
    shaping.flattenGain = 3;
    std::vector<std::uint8_t> out, scratch;
    ASSERT_TRUE(mk::CloseRegion(p.View(), {0, 0, 128, 64}, shaping, true, out, scratch));
    for (const int x : {20, 108}) {
        const int ground = ClosedAt(out, p, x, 6), square = ClosedAt(out, p, x, 32);
        EXPECT_NEAR(ground, 128, 12) << x;
        EXPECT_GE(ground - square, 36) << x;
    }
    // The mark search levels a closed copy it kept from an earlier pass:
    // that must be the very copy the levelled closing makes.
    mk::Shaping plain = shaping;
    plain.flattenRadius = 0;
    std::vector<std::uint8_t> kept;
    ASSERT_TRUE(mk::CloseRegion(p.View(), {0, 0, 128, 64}, plain, true, kept, scratch));
    mk::LevelGround(kept, 128, 64, shaping.flattenRadius, shaping.flattenGain);
    EXPECT_EQ(kept, out);
}

TEST(CloseMarks, TheRegionComesOutTopRowFirstFromAViewCountedUpward)
{
    // Each row's grey is its y (upward): rows are constant, so the closing
    // keeps them, and the region {y 10 to 19} must come out 19 first.
    Picture p(40, 30, 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            p.At(x, y) = static_cast<std::uint8_t>(y * 5);
    std::vector<std::uint8_t> out, scratch;
    ASSERT_TRUE(mk::CloseRegion(p.View(), {5, 10, 25, 20}, {{1, 0}}, true, out, scratch));
    ASSERT_EQ(out.size(), 200u);
    EXPECT_EQ(out[5 * 20 + 3], 14 * 5);   // row 5 from the region's top: y = 19 - 5
    EXPECT_FALSE(mk::CloseRegion(p.View(), {5, 10, 45, 20}, {{1, 0}}, true, out, scratch));
    EXPECT_FALSE(mk::CloseRegion(p.View(), {5, 10, 25, 20}, {{0, 0}}, true, out, scratch));
}

}  // namespace
