// The dots of a mark redrawn on their lattice: the symbol's modules come out
// whole, while the pores of cast metal and a scratch across the mark, which
// the closings join to the dots, leave at most a few stray modules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MarkPictures.h"
#include "marks/DotLattice.h"
#include "support/PartMarkRenderer.h"
#include "support/PixelBuffer.h"

namespace mk = dorvane::marks;
using namespace dmtest;

namespace {

// The picture's grey levels, top row first, rows packed without padding.
std::vector<std::uint8_t> Packed(const GreyImage& image)
{
    const PixelBuffer bytes = PackPixels(image, 8, RowOrder::TopDown);
    std::vector<std::uint8_t> out;
    for (int y = 0; y < bytes.height; ++y)
        out.insert(out.end(), bytes.bytes.begin() + static_cast<std::ptrdiff_t>(y) * bytes.stride,
                   bytes.bytes.begin() + static_cast<std::ptrdiff_t>(y) * bytes.stride + bytes.width);
    return out;
}

struct LatticeCase {
    const char* name;
    double pitch;
    double degrees;
    bool lightOnDark;
};

class RedrawLattice : public ::testing::TestWithParam<LatticeCase> {};

TEST_P(RedrawLattice, TheSymbolComesOutWholeAndPoresAndScratchAlmostNot)
{
    const LatticeCase& c = GetParam();
    marktest::MarkCase mark{"dots", 4, MarkKind::DotPeen, c.pitch, 0.6, c.degrees};
    mark.surface = Surface::Cast;
    mark.lightOnDark = c.lightOnDark;
    mark.contrast = 70;
    marktest::MarkPicture picture = marktest::PaintMarkCase(mark);
    // A scratch 2 pixels wide of the dots' colour from the top to the bottom.
    const double w = picture.image.width, h = picture.image.height;
    AddScratch(picture.image, {0.3 * w, 0}, {0.6 * w, h}, 2, c.lightOnDark ? 60 : -60);
    const std::vector<std::uint8_t> pixels = Packed(picture.image);
    const int width = picture.image.width, height = picture.image.height;
    std::vector<std::uint8_t> out;
    mk::LatticeWork work;
    ASSERT_TRUE(mk::RedrawLattice(pixels.data(), width, height, !c.lightOnDark, 8, out, work));
    // The symbol as it should come out: every dark module a whole square of
    // ink, no dots, nothing else. The redrawn copy differs from it along
    // module edges (a pixel or so of the fitted lattice) and in a few stray
    // modules (a pore or a stretch of the scratch that happens to lie on a
    // lattice cell beside the symbol): a wrong pitch or turn would leave
    // half the symbol wrong, the scratch drawn whole a line of cells.
    GreyImage truth(width, height, 255);
    MarkOptions whole;
    whole.corners = picture.corners;
    whole.kind = MarkKind::Etched;
    whole.markSize = 1.0;
    whole.sizeVariation = 0;
    whole.jitter = 0;
    whole.markLevel = 0;
    PaintMark(truth, picture.modules, whole);
    int inkPixels = 0, differ = 0;
    std::vector<std::uint8_t> wrong(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const std::vector<std::uint8_t> drawn = Packed(truth);   // top row first, as `out`
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool should = drawn[static_cast<size_t>(y) * width + x] < 128;
            const std::uint8_t v = out[static_cast<size_t>(y) * width + x];
            const bool inky = c.lightOnDark ? v > 128 : v < 128;
            inkPixels += should;
            wrong[static_cast<size_t>(y) * width + x] = should != inky;
        }
    // A pixel counts as wrong only where its 5 x 5 square is all wrong: a
    // whole module or a stretch of scratch, not the edge of a module.
    for (int y = 2; y < height - 2; ++y)
        for (int x = 2; x < width - 2; ++x) {
            bool all = true;
            for (int dy = -2; dy <= 2 && all; ++dy)
                for (int dx = -2; dx <= 2 && all; ++dx)
                    all = wrong[static_cast<size_t>(y + dy) * width + x + dx] != 0;
            differ += all;
        }
    EXPECT_GT(inkPixels, 0);
    EXPECT_LE(20 * differ, inkPixels) << differ << " wrong pixels";

    // Cut to the symbol, the copy is the same pixels where it lies, and
    // every ink pixel of the whole copy lies in it with a quiet zone of two
    // modules or more (a cut off by a pixel, or one that clips the symbol,
    // would move or lose modules).
    std::vector<std::uint8_t> part;
    mk::LatticeCut cut;
    ASSERT_TRUE(mk::RedrawLattice(pixels.data(), width, height, !c.lightOnDark, 8, part, work, &cut));
    ASSERT_TRUE(cut.left >= 0 && cut.top >= 0 && cut.right <= width && cut.bottom <= height);
    ASSERT_LT(cut.left, cut.right);
    ASSERT_LT(cut.top, cut.bottom);
    const int cutWidth = cut.right - cut.left;
    ASSERT_EQ(part.size(), static_cast<size_t>(cutWidth) * static_cast<size_t>(cut.bottom - cut.top));
    const std::uint8_t ground = c.lightOnDark ? 40 : 215;
    const int quiet = static_cast<int>(2 * c.pitch);
    int mismatched = 0, outside = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t v = out[static_cast<size_t>(y) * width + x];
            if (x >= cut.left && x < cut.right && y >= cut.top && y < cut.bottom)
                mismatched += part[static_cast<size_t>(y - cut.top) * cutWidth + (x - cut.left)] != v;
            const bool nearEdge = x < cut.left + quiet || x >= cut.right - quiet || y < cut.top + quiet ||
                                  y >= cut.bottom - quiet;
            const bool againstPicture = (cut.left == 0 && x < quiet) || (cut.top == 0 && y < quiet) ||
                                        (cut.right == width && x >= width - quiet) ||
                                        (cut.bottom == height && y >= height - quiet);
            outside += v != ground && nearEdge && !againstPicture;
        }
    EXPECT_EQ(mismatched, 0);
    EXPECT_EQ(outside, 0) << "ink within two modules of the cut's edge or beyond it";
}

INSTANTIATE_TEST_SUITE_P(Marks, RedrawLattice,
                         ::testing::Values(LatticeCase{"pitch_8_turned_20_degrees", 8, 20, false},
                                           LatticeCase{"pitch_6_turned_65_degrees", 6, 65, false},
                                           LatticeCase{"light_dots_pitch_10", 10, 140, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RedrawLattice, FlatGroundHasNoLattice)
{
    GreyImage flat(200, 150, 150);
    AddGaussianNoise(flat, 3, 5);
    const std::vector<std::uint8_t> pixels = Packed(flat);
    std::vector<std::uint8_t> out;
    mk::LatticeWork work;
    EXPECT_FALSE(mk::RedrawLattice(pixels.data(), 200, 150, true, 8, out, work));
    EXPECT_TRUE(out.empty());
}

}  // namespace
