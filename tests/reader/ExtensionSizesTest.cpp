// The 18 rectangular extension sizes as zint makes them, read at effort 2
// (dmread's default) at quarter turns and in between: long, thin symbols are
// where an outline's corners and its perspective are hardest to measure.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ReadScene.h"
#include "support/PhotoRenderer.h"
#include "support/ZintEncoder.h"

using namespace dmtest;

namespace {

// Rows of the size table that hold the extension sizes (8x48 to 26x64).
constexpr int kFirstExtension = 30;
constexpr int kExtensionCount = 18;
// The longest of them, 8 x 144.
constexpr int kLongest = 35;

GreyImage Paint(const ModuleMatrix& m, double module, double degrees)
{
    std::array<Point2, 4> corners = PlaceSymbol(m, {0, 0}, module, degrees);
    const auto [width, height] = FitOnCanvas(corners, 5 * module + 4, 5 * module + 4);
    PaintOptions o;
    GreyImage image(width, height, static_cast<float>(o.lightLevel));
    o.corners = corners;
    o.quietZone = 4;
    o.supersample = 2;
    PaintSymbol(image, m, o);
    GaussianBlur(image, 0.4);
    return image;
}

std::string Describe(const ModuleMatrix& m, double module, double degrees)
{
    return std::to_string(m.rows) + "x" + std::to_string(m.columns) + ", " + std::to_string(module) + " px, " +
           std::to_string(degrees) + " degrees";
}

TEST(ExtensionSizes, EverySizeAtQuarterTurnsAndBetween)
{
    for (int index = kFirstExtension; index < kFirstExtension + kExtensionCount; ++index) {
        const std::string text = "DMRE " + std::to_string(index);
        const ModuleMatrix m = ZintEncode(text, {index});
        for (double degrees : {0.0, 17.0, 90.0, 133.0, 270.0}) {
            const readtest::SceneRead read = readtest::ReadScene(Paint(m, 4, degrees), {});
            EXPECT_EQ(read.text, text) << Describe(m, 4, degrees) << ", flags " << read.flags;
        }
    }
}

TEST(ExtensionSizes, LongestAtModulesOfFourToEightPixels)
{
    const std::string text = "8x144 at any scale";
    const ModuleMatrix m = ZintEncode(text, {kLongest});
    ASSERT_EQ(m.columns, 144);
    for (double module : {4.0, 5.0, 6.0, 7.0, 8.0})
        for (double degrees : {5.0, 200.0}) {
            const readtest::SceneRead read = readtest::ReadScene(Paint(m, module, degrees), {});
            EXPECT_EQ(read.text, text) << Describe(m, module, degrees) << ", flags " << read.flags;
        }
}

}  // namespace
