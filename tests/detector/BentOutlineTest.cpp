// The curved frame a bent outline is located by (a symbol bent around a
// cylinder and seen at an angle shows its rows as arcs), and a bent frame
// that must not be taken for a symbol.
#include <gtest/gtest.h>

#include <array>

#include "DetectorTestSupport.h"
#include "detector/CurvedFrame.h"
#include "support/PhotoRenderer.h"
#include "support/SymbolBuilder.h"

using namespace dmtest;
namespace det = dorvane::detector;

namespace {

double Distance(det::PointF a, det::PointF b)
{
    return Length(a - b);
}

TEST(DetectorCurvedFrame, RunsThroughItsCornersAndAlongItsCurvedSides)
{
    det::CurvedFrame f;
    f.corners = {det::PointF{10, 10}, det::PointF{12, 110}, det::PointF{212, 100}, det::PointF{205, 5}};
    // Straight sides: control points halfway along each.
    f.controls = {0.5 * (f.corners[0] + f.corners[1]), 0.5 * (f.corners[1] + f.corners[2]),
                  0.5 * (f.corners[3] + f.corners[2]), 0.5 * (f.corners[0] + f.corners[3])};
    f.width = 40;
    f.height = 20;
    EXPECT_LT(Distance(f.Apply(0, 0), f.corners[0]), 1e-9);
    EXPECT_LT(Distance(f.Apply(0, 20), f.corners[1]), 1e-9);
    EXPECT_LT(Distance(f.Apply(40, 20), f.corners[2]), 1e-9);
    EXPECT_LT(Distance(f.Apply(40, 0), f.corners[3]), 1e-9);
    // Straight sides blend into the bilinear map of the corners.
    const det::PointF middle = 0.25 * (f.corners[0] + f.corners[1] + f.corners[2] + f.corners[3]);
    EXPECT_LT(Distance(f.Apply(20, 10), middle), 1e-9);

    // The timing row (corner 0 to 3) bulges out: the frame follows it along
    // that side, and halfway down the rows it is halfway between its sides.
    const det::PointF straightTop = f.Apply(20, 0), straightBottom = f.Apply(20, 20);
    f.controls[3] = f.controls[3] + det::PointF{0, -16};
    const det::PointF top = f.Apply(20, 0);
    EXPECT_LT(Distance(top, straightTop + det::PointF{0, -8}), 1e-9);   // a quadratic's middle: half the control's move
    EXPECT_LT(Distance(f.Apply(20, 20), straightBottom), 1e-9);         // the solid row stays
    EXPECT_LT(Distance(f.Apply(20, 10), 0.5 * (top + straightBottom)), 1e-9);
}

// A bent 2 x 2 frame whose timing sides are solid ink counts out no size:
// nothing is located there, however closely the curves follow its outline.
TEST(DetectorBentOutline, FrameWithoutTimingPatternIsNoSymbol)
{
    BuiltSymbol s = BuildAsciiSymbol("Bent 10 around a bottle", 10);
    for (int i = 0; i < s.modules.columns; ++i)
        s.modules.Set(0, i, true);
    for (int i = 0; i < s.modules.rows; ++i)
        s.modules.Set(i, s.modules.columns - 1, true);
    PaintOptions o;
    std::array<Point2, 4> corners = PlaceSymbol(s.modules, {0, 0}, 5.6, 20);
    for (int k : {2, 3})
        corners[k] = {0.5 * (corners[2].x + corners[3].x) + 0.8 * (corners[k].x - 0.5 * (corners[2].x + corners[3].x)),
                      0.5 * (corners[2].y + corners[3].y) + 0.8 * (corners[k].y - 0.5 * (corners[2].y + corners[3].y))};
    const auto [width, height] = FitOnCanvas(corners, 50, 50);
    GreyImage image(width, height, static_cast<float>(o.lightLevel));
    o.corners = corners;
    o.bendDegrees = 27.5;
    o.viewTiltDegrees = 16;
    o.quietZone = 3;
    PaintSymbol(image, s.modules, o);
    GaussianBlur(image, 0.5);
    det::DetectorOptions options;
    dettest::GreyRun run(image, options);
    EXPECT_EQ(run.outcome.found, 0);
}

}  // namespace
