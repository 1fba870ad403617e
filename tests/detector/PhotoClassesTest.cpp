// The detector on the kinds of pictures photographs and scans give: symbols
// against the picture's edge, ink spread and loss, bent and tilted symbols of
// several regions, small modules, blur and noise, and many symbols at once.
// Each case checks that the symbol is found where it was painted and that its
// grid differs from the painted matrix in few enough modules for the error
// correction to repair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "DetectorTestSupport.h"
#include "decoding/SymbolTable.h"
#include "support/PhotoRenderer.h"
#include "support/SymbolBuilder.h"
#include "support/TestName.h"

using namespace dmtest;
namespace det = dorvane::detector;

namespace {

enum class Edge { None, FinderSides, TimingSides };

struct PhotoCase {
    const char* name;
    int sizeIndex;
    double module;        // pixels
    double degrees;
    double keystone = 0;  // the side between corners 2 and 3 shrinks by this share
    double bend = 0;
    double spread = 0;
    double blur = 0;
    double motion = 0;    // pixels
    double noise = 0;
    double quiet = 3;     // modules
    Edge edge = Edge::None;
    bool mirror = false;
    Polarity polarity = Polarity::DarkOnLight;
    double maxErrorShare = 0.01;
    double tilt = 0;      // degrees the bent symbol's cylinder is seen off square-on: its rows show as arcs
};

void PrintTo(const PhotoCase& c, std::ostream* os)
{
    *os << c.name;
}

struct Scene {
    GreyImage image;
    PaintedSymbol painted;
};

Scene Paint(const ModuleMatrix& m, const PhotoCase& c)
{
    std::array<Point2, 4> corners = PlaceSymbol(m, {0, 0}, c.module, c.degrees, c.mirror);
    ShrinkFarSide(corners, c.keystone);
    const double margin = 6 * c.module + 8;
    const double gapNear = c.edge == Edge::FinderSides ? c.quiet * c.module : margin;
    const double gapFar = c.edge == Edge::TimingSides ? c.quiet * c.module : margin;
    const auto [width, height] = FitOnCanvas(corners, gapNear, gapFar);

    PaintOptions o;
    // The picture's ground is the symbol's light colour: a symbol on a
    // different ground is a case of clutter, not of these classes.
    Scene scene{GreyImage(width, height, static_cast<float>(o.lightLevel)), {}};
    o.corners = corners;
    o.bendDegrees = c.bend;
    o.viewTiltDegrees = c.tilt;
    o.inkSpread = c.spread;
    o.polarity = c.polarity;
    o.quietZone = c.quiet;
    scene.painted = PaintSymbol(scene.image, m, o);
    GaussianBlur(scene.image, c.blur);
    MotionBlur(scene.image, c.motion, 30);
    AddGaussianNoise(scene.image, c.noise, 5);
    return scene;
}

const PhotoCase kCases[] = {
    // name, size index, module, degrees; then the distortions
    {"upright 24", 7, 6, 0},
    {"turned 24", 7, 6, 33},
    {"mirrored 24", 7, 6, 200, 0, 0, 0, 0, 0, 0, 3, Edge::None, true},
    {"light on dark 24", 7, 6, 120, 0, 0, 0, 0, 0, 0, 3, Edge::None, false, Polarity::LightOnDark},
    // Noise on the dark ground beside a large light symbol: specks outside a timing side.
    {"light on dark 96, noise", 19, 4.7, 283, 0, 0, 0, 0, 0, 3, 3, Edge::None, false, Polarity::LightOnDark},
    {"smallest square", 0, 4, 10},
    {"largest square", 23, 3, 5, 0, 0, 0, 0.5},
    {"rectangle 8x18", 24, 5, 70},
    {"rectangle 16x48", 29, 4, -20},
    // modules of 1.5 to 3 pixels
    {"1.5 px modules", 5, 1.5, 0, 0, 0, 0, 0.4, 0, 0, 3, Edge::None, false, Polarity::DarkOnLight, 0.03},
    {"2 px modules turned", 9, 2, 12, 0, 0, 0, 0.5, 0, 0, 3, Edge::None, false, Polarity::DarkOnLight, 0.03},
    {"3 px modules turned", 13, 3, 30, 0, 0, 0, 0.6, 0, 0, 3, Edge::None, false, Polarity::DarkOnLight, 0.02},
    // symbols touching the picture's edge
    {"finder on the edge", 3, 5, 0, 0, 0, 0, 0.5, 0, 0, 0, Edge::FinderSides},
    {"finder a module from the edge", 3, 5, 0, 0, 0, 0, 0.5, 0, 0, 1, Edge::FinderSides},
    {"timing on the edge", 3, 5, 0, 0, 0, 0, 0.5, 0, 0, 0, Edge::TimingSides},
    {"timing a module from the edge, turned", 6, 5, 90, 0, 0, 0, 0.5, 0, 0, 1, Edge::TimingSides},
    // ink spread and loss
    {"ink spread 20 %", 6, 5, 15, 0, 0, 0.2, 0.7},
    {"ink spread 35 %", 6, 5, 15, 0, 0, 0.35, 0.7, 0, 0, 3, Edge::None, false, Polarity::DarkOnLight, 0.02},
    {"ink loss 20 %", 6, 5, 15, 0, 0, -0.2, 0.7},
    {"ink loss 30 %", 6, 5, 15, 0, 0, -0.3, 0.7, 0, 0, 3, Edge::None, false, Polarity::DarkOnLight, 0.02},
    // Large symbols whose dark modules no longer touch: their outline runs
    // through the light channels of the whole data area, many times longer
    // than the symbol's frame.
    {"ink loss 30 %, 96 x 96, a module from the edge", 19, 4.5, 1, 0, 0, -0.3, 0.7, 0, 0, 1, Edge::TimingSides, false,
     Polarity::DarkOnLight, 0.02},
    {"ink loss 25 %, 144 x 144, a module from the edge", 23, 4, 2, 0, 0, -0.25, 0.6, 0, 0, 1, Edge::TimingSides,
     false, Polarity::DarkOnLight, 0.02},
    // several regions under tilt and bend
    {"2x2 regions tilted", 13, 4, 25, 0.3},
    {"2x2 regions bent", 9, 5, 8, 0.1, 40, 0, 0.6, 0, 0, 3, Edge::None, false, Polarity::DarkOnLight, 0.02},
    {"4x4 regions bent", 15, 4, -6, 0.1, 30, 0, 0.6, 0, 0, 3, Edge::None, false, Polarity::DarkOnLight, 0.03},
    // Bent so far that no even spacing fits the timing sides, and sizes of
    // other pitches come nearer to fitting than the symbol's own.
    {"4x4 regions bent 42 degrees", 17, 3.6, 261, 0.01, 42, 0, 0.6, 0, 0, 3, Edge::None, false,
     Polarity::DarkOnLight, 0.03},
    {"4x4 regions tilted", 16, 4, 10, 0.25, 0, 0, 0.6, 0, 0, 3, Edge::None, false, Polarity::DarkOnLight, 0.02},
    // Bent under perspective and seen off-axis: the rows are arcs, the
    // outline no quadrilateral, and each region's grid drifts from the
    // spacing of the outer timing sides.
    {.name = "2x2 regions, bend and perspective, seen 16 degrees off-axis", .sizeIndex = 10, .module = 5.6,
     .degrees = 20, .keystone = 0.2, .bend = 27.5, .blur = 0.5, .maxErrorShare = 0.03, .tilt = 16},
    {.name = "2x2 regions, bend and perspective, seen 25 degrees off-axis", .sizeIndex = 9, .module = 4.2,
     .degrees = 258, .keystone = 0.15, .bend = 18.5, .blur = 0.5, .maxErrorShare = 0.03, .tilt = 25},
    {.name = "4x4 regions, bend and perspective, seen 20 degrees off-axis", .sizeIndex = 16, .module = 4.5,
     .degrees = 110, .keystone = 0.15, .bend = 25, .blur = 0.5, .maxErrorShare = 0.03, .tilt = -20},
    {.name = "one region on a bottle seen 40 degrees off-axis", .sizeIndex = 7, .module = 5, .degrees = 300,
     .keystone = 0.05, .bend = 20, .blur = 0.5, .maxErrorShare = 0.03, .tilt = 40},
    // blur and noise
    {"motion blur", 7, 6, 20, 0, 0, 0, 0, 4, 0, 3, Edge::None, false, Polarity::DarkOnLight, 0.02},
    {"motion blur, small modules", 11, 4, 100, 0, 0, 0, 0, 3, 0, 3, Edge::None, false, Polarity::DarkOnLight, 0.03},
    {"motion blur, 120 x 120, a module from the edge", 21, 4, 180, 0, 0, 0, 0, 3, 0, 1, Edge::TimingSides, false,
     Polarity::DarkOnLight, 0.03},
    {"noise", 8, 4, 40, 0, 0, 0, 1.0, 0, 8, 3, Edge::None, false, Polarity::DarkOnLight, 0.03},
};

class PhotoClasses : public testing::TestWithParam<PhotoCase> {};

TEST_P(PhotoClasses, FindsTheSymbolWithACorrectableGrid)
{
    const PhotoCase& c = GetParam();
    const BuiltSymbol s = BuildAsciiSymbol("D13", c.sizeIndex);
    const Scene scene = Paint(s.modules, c);
    det::DetectorOptions options;
    options.minModuleSize = std::min(1.5, c.module);
    dettest::GreyRun run(scene.image, options);

    Point2 centre{0, 0};
    for (const Point2& p : scene.painted.corners)
        centre = {centre.x + 0.25 * p.x, centre.y + 0.25 * p.y};
    const det::LocatedSymbol* found = dettest::Nearest(run.work, centre, 3 * c.module + 2);
    ASSERT_NE(found, nullptr) << "located " << run.outcome.found << ", candidates " << run.outcome.candidates;
    EXPECT_EQ(found->rows, s.modules.rows);
    EXPECT_EQ(found->columns, s.modules.columns);
    EXPECT_EQ(found->lightOnDark, c.polarity == Polarity::LightOnDark);
    // A mirrored square reads as its transpose; the mirrored alternative holds it.
    const bool ambiguous = c.mirror && s.modules.rows == s.modules.columns;
    const int errors =
        ambiguous ? dettest::BestErrors(run.work, *found, s.modules) : dettest::PrimaryErrors(run.work, *found, s.modules);
    if (!ambiguous) {
        EXPECT_EQ(found->mirrored, c.mirror);
    }
    EXPECT_LE(errors, static_cast<int>(c.maxErrorShare * s.modules.rows * s.modules.columns))
        << "of " << s.modules.rows * s.modules.columns << " modules";
    if (c.bend == 0 && !ambiguous) {
        for (int k = 0; k < 4; ++k)
            EXPECT_LT(std::hypot(found->corners[k].x - scene.painted.corners[k].x,
                                 found->corners[k].y - scene.painted.corners[k].y),
                      0.6 * c.module + 0.5)
                << "corner " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Detector, PhotoClasses, testing::ValuesIn(kCases), [](const auto& info) {
    return dmtest::TestName(info.param.name);
});

TEST(PhotoClassesScene, FindsTenSymbolsOfMixedSizesTurnsAndPolarities)
{
    struct Placed {
        int sizeIndex;
        double module, degrees;
        Polarity polarity;
        bool mirror;
    };
    const Placed placed[10] = {
        {0, 5, 0, Polarity::DarkOnLight, false},   {7, 4, 30, Polarity::LightOnDark, false},
        {24, 5, 90, Polarity::DarkOnLight, true},  {9, 3, 200, Polarity::DarkOnLight, false},
        {4, 5, 315, Polarity::LightOnDark, true},  {27, 4, 12, Polarity::DarkOnLight, false},
        {13, 3, 60, Polarity::DarkOnLight, false}, {2, 6, 150, Polarity::LightOnDark, false},
        {11, 3, 250, Polarity::DarkOnLight, true}, {6, 4, 5, Polarity::DarkOnLight, false},
    };
    const int cell = 240;
    GreyImage image(5 * cell, 2 * cell, 230);
    std::vector<BuiltSymbol> symbols;
    std::vector<Point2> centres;
    for (int i = 0; i < 10; ++i) {
        const Placed& p = placed[i];
        symbols.push_back(BuildAsciiSymbol(std::to_string(10 + i), p.sizeIndex));
        const Point2 centre{(i % 5 + 0.5) * cell, (i / 5 + 0.5) * cell};
        centres.push_back(centre);
        PaintOptions o;
        o.corners = PlaceSymbol(symbols.back().modules, centre, p.module, p.degrees, p.mirror);
        o.polarity = p.polarity;
        PaintSymbol(image, symbols.back().modules, o);
    }
    GaussianBlur(image, 0.6);
    det::DetectorOptions options;
    dettest::GreyRun run(image, options);
    EXPECT_EQ(run.outcome.found, 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("symbol " + std::to_string(i));
        const det::LocatedSymbol* found = dettest::Nearest(run.work, centres[static_cast<size_t>(i)], 20);
        ASSERT_NE(found, nullptr);
        const ModuleMatrix& drawn = symbols[static_cast<size_t>(i)].modules;
        // A mirrored square reads as its mirror image first (see PhotoClasses).
        EXPECT_EQ(placed[i].mirror && drawn.rows == drawn.columns ? dettest::BestErrors(run.work, *found, drawn)
                                                                  : dettest::PrimaryErrors(run.work, *found, drawn),
                  0);
    }
}

}  // namespace
