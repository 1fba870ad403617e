// Symbols bent around a cylinder and seen at an angle, so that their rows
// show as arcs and their outline is no quadrilateral, read as dmread reads
// them (effort 2, strict): to the exact text, or to no text at all.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "CcDMRead.h"
#include "DetectorTestSupport.h"
#include "support/DmreadReads.h"
#include "support/PhotoRenderer.h"
#include "support/PixelBuffer.h"
#include "support/SymbolBuilder.h"
#include "support/TestName.h"

using namespace dmtest;
namespace det = dorvane::detector;

namespace {

struct BentCase {
    const char* name;
    int sizeIndex;
    double module;     // pixels
    double degrees;
    double keystone;   // the side between corners 2 and 3 shrinks by this share
    double bend;       // degrees, half the arc on the cylinder
    double tilt;       // degrees the cylinder is seen off square-on
};

void PrintTo(const BentCase& c, std::ostream* os)
{
    *os << c.name;
}

GreyImage PaintBent(const ModuleMatrix& m, const BentCase& c)
{
    PaintOptions o;
    o.corners = PlaceSymbol(m, {0, 0}, c.module, c.degrees);
    ShrinkFarSide(o.corners, c.keystone);
    o.bendDegrees = c.bend;
    o.viewTiltDegrees = c.tilt;
    o.quietZone = 3;
    GreyImage image = PaintOnOwnCanvas(m, o, 6 * c.module + 8).image;
    GaussianBlur(image, 0.5);
    AddGaussianNoise(image, 2, 11);
    return image;
}

std::vector<std::string> ReadLikeDmread(const GreyImage& image)
{
    PixelBuffer pixels = PackPixels(image, 8, RowOrder::TopDown);
    CcDMRead reader;
    return ReadAsDmread(reader, pixels, 2);
}

// Each seen so far off-axis that its outline is no quadrilateral.
const BentCase kBent[] = {
    {"2x2 regions, 36 x 36, seen 16 degrees off-axis", 10, 5.6, 20, 0.2, 27.5, 16},
    {"2x2 regions, 44 x 44, seen 27 degrees off-axis", 12, 4.3, 220, 0.19, 29, -27},
    {"4x4 regions, 72 x 72, seen 20 degrees off-axis", 16, 4.5, 110, 0.15, 25, -20},
    {"one region, 24 x 24, seen 40 degrees off-axis", 7, 5, 300, 0.05, 20, 40},
};

class BentSymbols : public testing::TestWithParam<BentCase> {};

TEST_P(BentSymbols, ReadToTheExactText)
{
    const BentCase& c = GetParam();
    const std::string text = "Bent " + std::to_string(c.sizeIndex) + " around a bottle";
    const BuiltSymbol s = BuildAsciiSymbol(text, c.sizeIndex);
    const std::vector<std::string> texts = ReadLikeDmread(PaintBent(s.modules, c));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], text);
}

INSTANTIATE_TEST_SUITE_P(Detector, BentSymbols, testing::ValuesIn(kBent), [](const auto& info) {
    return dmtest::TestName(info.param.name);
});

// Bent so far that the modules bunch up where the surface turns away: the
// detector locates each at its size, but no grid through its corners or a
// fitted frame lands on the modules; sampled again through the centres its
// timing sides' transitions show, they read.
const BentCase kStronglyBent[] = {
    {"2x2 regions, 36 x 36, bent 45 degrees", 10, 4.4, 270, 0.04, 44.8, 0},
    {"2x2 regions, 44 x 44, bent 40 degrees", 12, 3.6, 293, 0.07, 40.5, 0},
    {"4x4 regions, 96 x 96, bent 44 degrees", 19, 5, 173, 0, 43.8, 0},
    // Located as 26 x 40 (the timing side along an edge that turns away is
    // too thin to count), read at 40 x 40 with rows and columns exchanged;
    // the second is the first turned a quarter.
    {"2x2 regions, 40 x 40, bent 41 degrees, counted as 26 x 40", 11, 3.34, 338, 0.04, 40.7, 0},
    {"2x2 regions, 40 x 40, bent 41 degrees, turned a quarter", 11, 3.34, 68, 0.04, 40.7, 0},
};

INSTANTIATE_TEST_SUITE_P(StronglyBent, BentSymbols, testing::ValuesIn(kStronglyBent), [](const auto& info) {
    return dmtest::TestName(info.param.name);
});

// The same bent 2 x 2 symbol with a third of its data modules turned over:
// it is still located (the grid reaches the error correction), and no text
// comes out of it.
TEST(DetectorBentSymbols, DamagedBeyondCorrectionGiveNoText)
{
    const BentCase& c = kBent[0];
    BuiltSymbol s = BuildAsciiSymbol("Bent 10 around a bottle", c.sizeIndex);
    const int block = 18;   // 36 x 36: regions of 18 x 18 modules, frame included
    int turned = 0;
    for (int r = 0; r < s.modules.rows; ++r)
        for (int col = 0; col < s.modules.columns; ++col) {
            const int inR = r % block, inC = col % block;
            const bool fixed = inR == 0 || inR == block - 1 || inC == 0 || inC == block - 1;
            if (!fixed && (r * 7 + col * 3) % 3 == 0) {
                s.modules.Flip(r, col);
                ++turned;
            }
        }
    ASSERT_GT(turned, 300);
    const GreyImage image = PaintBent(s.modules, c);
    det::DetectorOptions options;
    dettest::GreyRun run(image, options);
    EXPECT_GE(run.outcome.found, 1);
    EXPECT_TRUE(ReadLikeDmread(image).empty());
}

}  // namespace
