// The size search on a symbol's frame: the sizes near the module counts the
// timing sides show are scored first, the others when none of those fits
// surely, and the sizes that share a side with the symbol's stay in view as
// its neighbour.
#include <gtest/gtest.h>

#include <cmath>

#include "DetectorTestSupport.h"
#include "detector/TimingSides.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"

using namespace dmtest;
namespace det = dorvane::detector;

namespace {

constexpr int k20x20 = 5;
constexpr int k12x36 = 27;

}  // namespace

// Light specks just inside every dark timing module split it into three
// runs where the timing sides are counted, so the count points at about twice
// the symbol's size; the module centres the size is scored at are untouched.
TEST(MatchSize, FindsTheSizeWhenTheTimingSidesMiscountTheirModules)
{
    const BuiltSymbol s = BuildAsciiSymbol("Specks", k20x20);
    ASSERT_EQ(s.modules.rows, 20);
    RenderOptions o;
    o.moduleSize = 8;
    o.quietZone = 3;
    RenderedSymbol geometry;
    GreyImage grey = RenderGrey(s.modules, o, geometry);
    auto speck = [&](Point2 at) {
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                grey.At(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy) = 255;
    };
    // Upright, row 0 on top (y grows upward) and the timing column on the right.
    for (int k = 0; k < 20; k += 2) {
        const Point2 top = geometry.ModuleCentre(0, k);
        speck({top.x - 1, top.y + 4 - 2});
        const Point2 side = geometry.ModuleCentre(19 - k, 19);
        speck({side.x + 4 - 2, side.y - 1});
    }
    const dettest::GreyRun run(grey, {});

    // The fixture does what it is for: both timing sides miscount far.
    det::PreparedImage im;
    ASSERT_TRUE(det::PrepareImage(run.dib, run.dib.GetRoi(), im));
    const auto c = geometry.corners;
    auto toward = [](Point2 from, Point2 to) {
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        return det::PointF{(to.x - from.x) / length, (to.y - from.y) / length};
    };
    const det::PointF inwardTop = toward(c[0], c[1]), inwardSide = toward(c[2], c[1]);
    EXPECT_GT(det::CountTimingModules(im, true, {c[0].x, c[0].y}, {c[3].x, c[3].y}, inwardTop), 30);
    EXPECT_GT(det::CountTimingModules(im, true, {c[2].x, c[2].y}, {c[3].x, c[3].y}, inwardSide), 30);

    ASSERT_EQ(run.outcome.found, 1);
    EXPECT_EQ(run.work[0].rows, 20);
    EXPECT_EQ(run.work[0].columns, 20);
    EXPECT_EQ(dettest::ModuleErrors(run.work[0].grid, s.modules), 0);
}

// 16 x 36 shares the timing row of 12 x 36: it fits most timing modules and
// must be offered as the neighbour, though its rows are far from the count.
TEST(MatchSize, OffersTheSizeSharingTheTimingRowAsNeighbour)
{
    const BuiltSymbol s = BuildAsciiSymbol("Neighbour", k12x36);
    ASSERT_EQ(s.modules.rows, 12);
    RenderOptions o;
    o.moduleSize = 6;
    o.quietZone = 3;
    o.rotationDegrees = 8;
    RenderedSymbol r = RenderSymbol(s.modules, o);
    CDib dib;
    r.AttachTo(dib);
    det::DetectorWork work;
    ASSERT_EQ(det::DetectSymbols(dib, {}, work).found, 1);
    EXPECT_EQ(dettest::ModuleErrors(work[0].grid, s.modules), 0);
    ASSERT_TRUE(work[0].hasNeighbour);
    EXPECT_EQ(work[0].neighbourSize.rows, 16);
    EXPECT_EQ(work[0].neighbourSize.columns, 36);
}
