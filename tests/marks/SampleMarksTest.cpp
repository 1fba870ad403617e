// Sampling a located mark on the picture itself: each module at its dot's
// middle (the dots peened off their places by up to 0.12 module), a
// threshold per region from its own frame (light falling off across the
// mark), either polarity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MarkPictures.h"
#include "decoding/SymbolTable.h"
#include "detector/DetectorTestSupport.h"
#include "marks/SampleMarks.h"
#include "support/PixelBuffer.h"

using namespace dmtest;
namespace det = dorvane::detector;

namespace {

class SampleMark : public ::testing::TestWithParam<marktest::MarkCase> {};

// The symbol as the detector would hand it over, at its painted corners.
det::LocatedSymbol LocatedAt(const marktest::MarkPicture& picture, const marktest::MarkCase& c)
{
    det::LocatedSymbol s;
    for (size_t k = 0; k < 4; ++k)
        s.corners[k] = {picture.corners[k].x, picture.corners[k].y};
    const dm::SymbolAttributes& a = dm::kSymbolTable[c.sizeIndex];
    s.size = {a.rows, a.columns, a.regionRows, a.regionColumns, c.sizeIndex};
    s.rows = a.rows;
    s.columns = a.columns;
    s.tableIndex = c.sizeIndex;
    s.modulePitch = c.pitch;
    return s;
}

TEST_P(SampleMark, ReadsEveryModule)
{
    const marktest::MarkCase& c = GetParam();
    const marktest::MarkPicture picture = marktest::PaintMarkCase(c);
    const PixelBuffer bytes = PackPixels(picture.image, 8, RowOrder::TopDown);
    const det::GreyView view{bytes.bytes.data(), bytes.width, bytes.height, bytes.stride};
    det::ModuleGrid grid;
    std::vector<float> greys;
    ASSERT_TRUE(dorvane::marks::SampleMarkGrid(view, LocatedAt(picture, c), {0, 0}, !c.lightOnDark, grid, greys));
    // Dots stand well out of the ground: every module right. Etched squares
    // of 25 grey levels on blasted metal (grain of 9 levels a pixel) may
    // lose a few to the grain, no more than the error correction repairs.
    const int modules = picture.modules.rows * picture.modules.columns;
    const int allowed = c.kind == MarkKind::Etched ? modules / 50 : 0;
    EXPECT_LE(dettest::ModuleErrors(grid, picture.modules), allowed);
}

marktest::MarkCase Case(const char* name, int sizeIndex, MarkKind kind, double pitch, double markSize,
                        bool lightOnDark, double contrast, double gradient)
{
    marktest::MarkCase c{name, sizeIndex, kind, pitch, markSize, 20};
    c.jitter = 0.12;
    c.lightOnDark = lightOnDark;
    c.contrast = contrast;
    c.gradient = gradient;
    c.surface = Surface::Blasted;
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Marks, SampleMark,
    ::testing::Values(Case("small_dots_off_their_places", 6, MarkKind::DotPeen, 9, 0.45, false, 80, 0),
                      Case("light_dots_on_dark", 3, MarkKind::DotPeen, 8, 0.6, true, 70, 0),
                      Case("four_regions_light_falling_off", 9, MarkKind::DotPeen, 7, 0.7, false, 60, 0.4),
                      Case("etched_contrast_25", 4, MarkKind::Etched, 6, 0.8, false, 25, 0.2)),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SampleMarks, AFlatPictureShowsNoFrame)
{
    const std::vector<std::uint8_t> flat(100 * 100, 128);
    const det::GreyView view{flat.data(), 100, 100, 100};
    marktest::MarkCase c{"flat", 0, MarkKind::DotPeen, 8, 0.7};
    marktest::MarkPicture picture;
    picture.corners = {Point2{10, 90}, Point2{10, 10}, Point2{90, 10}, Point2{90, 90}};
    det::ModuleGrid grid;
    std::vector<float> greys;
    EXPECT_FALSE(dorvane::marks::SampleMarkGrid(view, LocatedAt(picture, c), {0, 0}, true, grid, greys));
}

}  // namespace
