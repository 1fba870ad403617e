// Effort 2 end to end: the kinds of pictures photographs and scans give
// (symbols against the picture's edge, ink spread and loss, bends, symbols
// of several regions, small modules, several symbols per picture), read
// through CcDMRead to the exact text.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "ReadScene.h"
#include "support/PhotoRenderer.h"
#include "support/SymbolBuilder.h"
#include "support/TestName.h"

using namespace dmtest;

namespace {

struct PhotoCase {
    const char* name;
    int sizeIndex;
    double module;     // pixels
    double degrees;
    double bend = 0;
    double spread = 0;
    double blur = 0.5;
    double quiet = 3;  // modules; the picture's edge follows at once when edge is set
    bool edge = false;
    Polarity polarity = Polarity::DarkOnLight;
    bool allEdges = false;  // with edge: the picture ends after the quiet zone on all four sides
};

GreyImage Paint(const ModuleMatrix& m, const PhotoCase& c)
{
    std::array<Point2, 4> corners = PlaceSymbol(m, {0, 0}, c.module, c.degrees);
    const double near = c.edge ? c.quiet * c.module : 6 * c.module + 8;
    const auto [width, height] = FitOnCanvas(corners, near, c.allEdges ? near : 6 * c.module + 8);
    PaintOptions o;
    GreyImage image(width, height, static_cast<float>(o.lightLevel));
    o.corners = corners;
    o.bendDegrees = c.bend;
    o.inkSpread = c.spread;
    o.polarity = c.polarity;
    o.quietZone = c.quiet;
    PaintSymbol(image, m, o);
    GaussianBlur(image, c.blur);
    return image;
}

const PhotoCase kCases[] = {
    {"upright 24", 7, 6, 0},
    {"light on dark, turned", 7, 5, 120, 0, 0, 0.5, 3, false, Polarity::LightOnDark},
    {"finder against the edge", 3, 5, 0, 0, 0, 0.5, 0, true},
    {"finder a module from the edge", 6, 5, 0, 0, 0, 0.5, 1, true},
    {"ink spread 25 %", 6, 5, 15, 0, 0.25, 0.7},
    {"ink loss 25 %", 6, 5, 15, 0, -0.25, 0.7},
    {"2x2 regions bent", 9, 5, 8, 35, 0, 0.6},
    {"2x2 regions turned", 13, 4, 25},
    {"4x4 regions", 16, 4, 10, 0, 0, 0.6},
    {"2 px modules", 9, 2, 12, 0, 0, 0.5},
    {"1.5 px modules", 9, 1.5, 0, 0, 0, 0.3},
    {"rectangle 16x48", 29, 4, -20},
    // The symbol is the whole picture, its timing sides in the last row and column.
    {"symbol filling the picture", 26, 2, 0, 0, 0, 0.3, 0, true, Polarity::DarkOnLight, true},
    {"1 px modules in a small picture", 1, 1, 0, 0, 0, 0.3, 1, true, Polarity::DarkOnLight, true},
    // One region bent so far that no straight grid fits its timing row.
    {"single region bent", 3, 4, 0, 60, 0, 0.4},
    {"single region bent and turned", 3, 4, 30, 60, 0, 0.4},
};

class EffortTwo : public testing::TestWithParam<PhotoCase> {};

TEST_P(EffortTwo, ReadsTheExactText)
{
    const PhotoCase& c = GetParam();
    const std::string text = std::string("E2 ") + c.name;
    const BuiltSymbol s = BuildAsciiSymbol(text.substr(0, 5), c.sizeIndex);
    const GreyImage image = Paint(s.modules, c);
    const readtest::SceneRead read = readtest::ReadScene(image, {});
    ASSERT_TRUE(read.flags & 1) << "flags " << read.flags;
    EXPECT_EQ(read.text, text.substr(0, 5));
}

INSTANTIATE_TEST_SUITE_P(Reader, EffortTwo, testing::ValuesIn(kCases), [](const auto& info) {
    return dmtest::TestName(info.param.name);
});

// Ten symbols of mixed sizes, turns and polarities on one picture.
GreyImage TenSymbols(std::vector<std::string>& texts)
{
    struct Placed {
        int sizeIndex;
        double module, degrees;
        Polarity polarity;
    };
    const Placed placed[10] = {
        {0, 5, 0, Polarity::DarkOnLight},    {7, 4, 30, Polarity::LightOnDark}, {24, 5, 90, Polarity::DarkOnLight},
        {9, 3, 200, Polarity::DarkOnLight},  {4, 5, 315, Polarity::LightOnDark}, {27, 4, 12, Polarity::DarkOnLight},
        {13, 3, 60, Polarity::DarkOnLight},  {2, 6, 150, Polarity::LightOnDark}, {11, 3, 250, Polarity::DarkOnLight},
        {6, 4, 5, Polarity::DarkOnLight},
    };
    const int cell = 240;
    GreyImage image(5 * cell, 2 * cell, 230);
    for (int i = 0; i < 10; ++i) {
        const Placed& p = placed[i];
        texts.push_back("S" + std::to_string(10 + i));
        const BuiltSymbol s = BuildAsciiSymbol(texts.back(), p.sizeIndex);
        PaintOptions o;
        o.corners = PlaceSymbol(s.modules, {(i % 5 + 0.5) * cell, (i / 5 + 0.5) * cell}, p.module, p.degrees);
        o.polarity = p.polarity;
        PaintSymbol(image, s.modules, o);
    }
    GaussianBlur(image, 0.6);
    return image;
}

TEST(ReadAll, ReturnsEverySymbolOfASceneOnce)
{
    std::vector<std::string> expected;
    const GreyImage image = TenSymbols(expected);
    const readtest::SceneRead read = readtest::ReadScene(image, {}, true);
    ASSERT_TRUE(read.flags & 1);
    ASSERT_FALSE(read.texts.empty());
    EXPECT_EQ(read.texts.front(), read.text) << "the first record is the caller's";
    std::vector<std::string> got = read.texts;
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}

// A rack of sample tubes seen from below holds dozens of small symbols: the
// detector must not stop after the first ten it locates.
TEST(ReadAll, ReturnsTwentyFourSymbolsOfARack)
{
    const int across = 6, down = 4, cell = 90;
    GreyImage image(across * cell, down * cell, 230);
    std::vector<std::string> expected;
    for (int i = 0; i < across * down; ++i) {
        expected.push_back("R" + std::to_string(10 + i));
        const BuiltSymbol s = BuildAsciiSymbol(expected.back(), 1);   // 12 x 12
        PaintOptions o;
        o.corners = PlaceSymbol(s.modules, {(i % across + 0.5) * cell, (i / across + 0.5) * cell}, 4, 17.0 * i);
        PaintSymbol(image, s.modules, o);
    }
    GaussianBlur(image, 0.5);
    const readtest::SceneRead read = readtest::ReadScene(image, {}, true);
    std::vector<std::string> got = read.texts;
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}

TEST(ReadAll, EffortZeroAndOneReadAtMostOne)
{
    std::vector<std::string> expected;
    const GreyImage image = TenSymbols(expected);
    for (int effort : {0, 1}) {
        readtest::ReadSettings settings;
        settings.effort = effort;
        const readtest::SceneRead read = readtest::ReadScene(image, settings, true);
        EXPECT_LE(read.texts.size(), 1u) << "effort " << effort;
        EXPECT_EQ(read.texts.size(), (read.flags & 1) ? 1u : 0u) << "effort " << effort;
        if (!read.texts.empty()) {
            EXPECT_EQ(read.texts.front(), read.text);
        }
    }
}

TEST(ReadAll, NothingOnABlankPicture)
{
    const readtest::SceneRead read = readtest::ReadScene(GreyImage(300, 200, 200), {}, true);
    EXPECT_EQ(read.flags & 1, 0);
    EXPECT_TRUE(read.texts.empty());
}

// The detector reads any depth through its own copy, and 8-bit views in place.
TEST(EffortTwoDepths, ReadsEveryPixelDepth)
{
    const BuiltSymbol s = BuildAsciiSymbol("depth", 7);
    const GreyImage image = Paint(s.modules, {"depth", 7, 5, 20});
    for (int bits : {8, 24, 32}) {
        readtest::ReadSettings settings;
        settings.bitsPerPixel = bits;
        const readtest::SceneRead read = readtest::ReadScene(image, settings);
        EXPECT_EQ(read.text, "depth") << bits << " bits";
    }
}

}  // namespace
