// The photo renderer's cylinder seen off square-on: the painted modules lie
// where PaintedSymbol::ModuleCentre says (the picture and the geometry the
// tests check against agree), and the rows show as arcs.
#include <gtest/gtest.h>

#include <cmath>

#include "PhotoRenderer.h"
#include "SymbolBuilder.h"

using namespace dmtest;

namespace {

struct OffAxisCase {
    double bend;
    double tilt;
};

class OffAxisView : public testing::TestWithParam<OffAxisCase> {};

TEST_P(OffAxisView, ModuleCentresShowTheirModulesAndRowsBend)
{
    const OffAxisCase c = GetParam();
    const ModuleMatrix m = BuildAsciiSymbol("arc", 4).modules;   // 18 x 18
    PaintOptions o;
    o.corners = PlaceSymbol(m, {0, 0}, 8, 0);
    o.bendDegrees = c.bend;
    o.viewTiltDegrees = c.tilt;
    const auto [width, height] = FitOnCanvas(o.corners, 60, 60);
    GreyImage image(width, height, static_cast<float>(o.lightLevel));
    const PaintedSymbol painted = PaintSymbol(image, m, o);
    const float middle = 0.5f * static_cast<float>(o.darkLevel + o.lightLevel);
    for (int row = 0; row < m.rows; ++row)
        for (int column = 0; column < m.columns; ++column) {
            const Point2 p = painted.ModuleCentre(row, column);
            const float level = image.At(static_cast<int>(p.x), static_cast<int>(p.y));
            ASSERT_EQ(level < middle, m.At(row, column) != 0) << "module " << row << ", " << column;
        }
    // The timing row's ends leave the line through its middle module and the
    // corner of the solid sides by the depth of the surface at the tilt.
    const Point2 left = painted.ModuleCentre(0, 0), mid = painted.ModuleCentre(0, m.columns / 2);
    const Point2 right = painted.ModuleCentre(0, m.columns - 1);
    const double sag = 0.5 * (left.y + right.y) - mid.y;
    if (c.tilt == 0)
        EXPECT_NEAR(sag, 0, 1e-9);
    else
        EXPECT_GT(std::abs(sag), 8 * 0.5) << "rows should bend by half a module or more";
}

INSTANTIATE_TEST_SUITE_P(PhotoRenderer, OffAxisView,
                         testing::Values(OffAxisCase{30, 0}, OffAxisCase{30, 40}, OffAxisCase{25, -55}));

}  // namespace
