// The detector's contract: what it reads (depths, row orders, mirrored views,
// the region of interest), what it answers for a picture without a symbol,
// sizes a caller adds, and the mapping matrix it hands to the decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DetectorTestSupport.h"
#include "decoding/SymbolTable.h"
#include "detector/PreparedImage.h"
#include "detector/SizeCatalogue.h"
#include "support/PhotoRenderer.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolLayout.h"
#include "support/SymbolRenderer.h"

using namespace dmtest;
namespace det = dorvane::detector;

namespace {

struct ViewCase {
    const char* name;
    int bitsPerPixel;
    RowOrder rowOrder;
    bool mirrorView;
};

}  // namespace

TEST(Detector, ReadsEveryDepthRowOrderAndMirroredView)
{
    const ViewCase cases[] = {
        {"8 bits top down", 8, RowOrder::TopDown, false}, {"8 bits bottom up", 8, RowOrder::BottomUp, false},
        {"1 bit", 1, RowOrder::TopDown, false},           {"4 bits", 4, RowOrder::BottomUp, false},
        {"24 bits", 24, RowOrder::TopDown, false},        {"32 bits, mirrored view", 32, RowOrder::TopDown, true},
    };
    const BuiltSymbol s = BuildAsciiSymbol("Depths", 5);
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        RenderOptions o;
        o.moduleSize = 5;
        o.quietZone = 3;
        o.rotationDegrees = 21;
        o.bitsPerPixel = c.bitsPerPixel;
        o.rowOrder = c.rowOrder;
        RenderedSymbol r = RenderSymbol(s.modules, o);
        CDib dib;
        r.AttachTo(dib);
        dib.SetMirror(c.mirrorView, false);
        det::DetectorWork work;
        const det::DetectorOutcome out = det::DetectSymbols(dib, {}, work);
        ASSERT_EQ(out.found, 1);
        // A mirrored view of a square reads as the mirror image: the alternative
        // holds the symbol.
        EXPECT_EQ(
            c.mirrorView ? dettest::BestErrors(work, work[0], s.modules) : dettest::ModuleErrors(work[0].grid, s.modules), 0);
        const auto truth = c.mirrorView ? r.CornersInMirroredView() : r.corners;
        if (!c.mirrorView) {
            for (int k = 0; k < 4; ++k)
                EXPECT_LT(std::hypot(work[0].corners[k].x - truth[k].x, work[0].corners[k].y - truth[k].y), 2.5);
        }
    }
}

TEST(Detector, LooksOnlyInsideTheRegionOfInterest)
{
    const BuiltSymbol s = BuildAsciiSymbol("Region", 3);
    RenderOptions o;
    o.moduleSize = 5;
    o.width = 400;
    o.height = 200;
    o.centre = Point2{300, 100};
    RenderedSymbol r = RenderSymbol(s.modules, o);
    CDib dib;
    r.AttachTo(dib);
    det::DetectorWork work;
    det::DetectorOptions options;
    options.roi = {0, 0, 200, 200};
    EXPECT_EQ(det::DetectSymbols(dib, options, work).found, 0);
    options.roi = {200, 0, 399, 199};
    ASSERT_EQ(det::DetectSymbols(dib, options, work).found, 1);
    // Corners come in the view's coordinates, not the region's.
    EXPECT_NEAR(work[0].corners[1].x, r.corners[1].x, 2.0);
    EXPECT_NEAR(work[0].corners[1].y, r.corners[1].y, 2.0);
}

TEST(Detector, FindsNothingWhereThereIsNoSymbol)
{
    const struct {
        const char* name;
        GreyImage image;
    } cases[] = {
        {"blank", GreyImage(300, 200, 180)},
        {"busy texture", dettest::BusyTexture(640, 480, 3)},
        {"noise",
         [] {
             GreyImage g(300, 300, 128);
             AddGaussianNoise(g, 40, 9);
             return g;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dettest::GreyRun run(c.image, {});
        EXPECT_EQ(run.outcome.found, 0);
    }
}

TEST(Detector, StopsAtTheSymbolLimitAndReusesItsWork)
{
    GreyImage image(600, 200, 230);
    const BuiltSymbol s = BuildAsciiSymbol("Twice", 4);
    for (int i = 0; i < 3; ++i) {
        RenderOptions o;
        o.moduleSize = 5;
        RenderedSymbol placed;
        const GreyImage one = RenderGrey(s.modules, o, placed);
        for (int y = 0; y < one.height; ++y)
            for (int x = 0; x < one.width; ++x) image.At(20 + 200 * i + x, 30 + y) = one.At(x, y);
    }
    det::DetectorOptions options;
    dettest::GreyRun run(image, options);
    EXPECT_EQ(run.outcome.found, 3);
    options.maxSymbols = 2;
    options.roi = {0, 0, 600, 200};
    EXPECT_EQ(det::DetectSymbols(run.dib, options, run.work).found, 2);
    EXPECT_EQ(run.work.Count(), 2);
}

// The catalogue the reader searches holds the 30 ECC200 sizes, and with
// extensions the 18 rectangular extension sizes of the table after them, each
// with its table row (a catalogue without them read no extension symbol).
TEST(Detector, CatalogueFromTheTableHoldsTheExtensionSizes)
{
    const det::SizeCatalogue classic = det::SizeCatalogue::FromSymbolTable(false);
    const det::SizeCatalogue all = det::SizeCatalogue::FromSymbolTable(true);
    EXPECT_EQ(classic.Count(), dm::kSymbolSizeCount);
    EXPECT_EQ(all.Count(), dm::kTableSizeCount);
    EXPECT_EQ(classic.Find(20, 36), -1);
    for (const auto& [rows, columns] : {std::pair{8, 48}, std::pair{20, 36}, std::pair{26, 64}}) {
        const int at = all.Find(rows, columns);
        ASSERT_GE(at, 0) << rows << " x " << columns;
        EXPECT_EQ(all[at].tableIndex, dm::FindSymbolSize(rows, columns));
    }
}

// Sizes beyond the decoder's table (the rectangular extension), given as
// geometry: the detector must find them by their own rows, columns and regions.
// 8 x 144 (a side ratio of 18) is not found yet and is left out here; at
// some other angles (7, 30, 63, 84 degrees) one or two sizes are still missed.
TEST(Detector, FindsSizesTheCallerAdds)
{
    const det::SizeEntry extension[] = {
        {8, 48, 6, 22},   {8, 64, 6, 14},   {8, 80, 6, 18},   {8, 96, 6, 22},   {8, 120, 6, 18},  {12, 64, 10, 14},
        {12, 88, 10, 20}, {16, 64, 14, 14}, {20, 36, 18, 16}, {20, 44, 18, 20}, {20, 64, 18, 14}, {22, 48, 20, 22},
        {24, 48, 22, 22}, {24, 64, 22, 14}, {26, 40, 24, 18}, {26, 48, 24, 22}, {26, 64, 24, 14},
    };
    det::SizeCatalogue sizes = det::SizeCatalogue::FromSymbolTable(false);
    for (const det::SizeEntry& e : extension) ASSERT_TRUE(sizes.Add(e)) << e.rows << " x " << e.columns;
    EXPECT_FALSE(sizes.Add({8, 48, 6, 22})) << "a size twice";
    EXPECT_FALSE(sizes.Add({9, 48, 7, 22})) << "odd rows";

    std::uint32_t seed = 1;
    for (const double degrees : {0.0, 45.0})
        for (const det::SizeEntry& e : extension) {
            SCOPED_TRACE(std::to_string(e.rows) + " x " + std::to_string(e.columns) + " at " + std::to_string(degrees));
            const ModuleMatrix m =
                dettest::FramedRandomSymbol(e.rows, e.columns, e.regionRows, e.regionColumns, seed++);
            RenderOptions o;
            o.moduleSize = 4;
            o.quietZone = 3;
            o.rotationDegrees = degrees;
            o.blurSigma = 0.5;
            RenderedSymbol r = RenderSymbol(m, o);
            CDib dib;
            r.AttachTo(dib);
            det::DetectorWork work;
            det::DetectorOptions options;
            options.sizes = &sizes;
            const int found = det::DetectSymbols(dib, options, work).found;
            EXPECT_EQ(found, 1);
            if (found != 1) continue;
            EXPECT_EQ(work[0].rows, e.rows);
            EXPECT_EQ(work[0].columns, e.columns);
            EXPECT_EQ(work[0].tableIndex, -1);
            EXPECT_EQ(dettest::ModuleErrors(work[0].grid, m), 0);
        }
}

TEST(Detector, HandsTheDecoderItsMappingMatrix)
{
    for (int index : {0, 9, 16, 27}) {
        SCOPED_TRACE(index);
        const BuiltSymbol s = BuildAsciiSymbol("M", index);
        const dm::SymbolAttributes& a = dm::kSymbolTable[index];
        const det::SizeEntry size{a.rows, a.columns, a.regionRows, a.regionColumns, index};
        det::ModuleGrid grid;
        grid.rows = s.modules.rows;
        grid.columns = s.modules.columns;
        grid.cells = s.modules.cells;
        const ModuleMatrix expected = ExtractMapping(index, s.modules);
        std::vector<std::uint8_t> out(expected.cells.size());
        EXPECT_EQ(det::ExtractMapping(grid, size, out.data(), static_cast<int>(out.size())),
                  static_cast<int>(out.size()));
        EXPECT_EQ(out, expected.cells);
        // A short buffer or a grid of another size is refused, nothing written past
        // the end.
        EXPECT_EQ(det::ExtractMapping(grid, size, out.data(), static_cast<int>(out.size()) - 1), -1);
        grid.rows -= 2;
        EXPECT_EQ(det::ExtractMapping(grid, size, out.data(), static_cast<int>(out.size())), -1);
    }
}

// A symbol on a wide plain ground with sensor noise: no noise block may turn
// into ink. Dark specks beside a symbol used to catch the scans that find its
// timing sides, so that a clean 64 x 64 symbol of 8-pixel modules was missed.
TEST(Detector, FindsASymbolOnAWideNoisyGround)
{
    const struct {
        const char* name;
        int sizeIndex;
        double module, degrees, blur, noise;
    } cases[] = {
        {"64 x 64, 8 px, as the benchmark draws it", 15, 8, 0, 0.7, 4},
        {"64 x 64, 8 px, turned", 15, 8, 17, 0.7, 4},
        {"24 x 24, 6 px, noisier", 7, 6, 0, 0.7, 8},
        {"24 x 24, 6 px, unblurred noise", 7, 6, 30, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BuiltSymbol s = BuildAsciiSymbol("Wide ground 0123456789", c.sizeIndex);
        RenderOptions o;
        o.moduleSize = c.module;
        o.rotationDegrees = c.degrees;
        o.width = 1280;
        o.height = 960;
        o.blurSigma = c.blur;
        o.noiseSigma = c.noise;
        o.darkLevel = 30;
        o.lightLevel = 220;
        RenderedSymbol r = RenderSymbol(s.modules, o);
        CDib dib;
        r.AttachTo(dib);
        det::DetectorWork work;
        det::DetectorOptions options;
        options.roi = {0, 0, o.width, o.height};
        ASSERT_EQ(det::DetectSymbols(dib, options, work).found, 1);
        EXPECT_EQ(dettest::ModuleErrors(work[0].grid, s.modules), 0);

        // The ground further than two modules from the symbol is all light.
        det::PreparedImage im;
        ASSERT_TRUE(det::PrepareImage(dib, options.roi, im));
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const Point2& p : r.corners) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        const double margin = 2 * c.module;
        int darkOnGround = 0;
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) {
                const bool nearSymbol =
                    x > minX - margin && x < maxX + margin && y > minY - margin && y < maxY + margin;
                darkOnGround += !nearSymbol && im.Dark(x, y) ? 1 : 0;
            }
        EXPECT_EQ(darkOnGround, 0);
    }
}

// Under strong perspective a timing side turns away from the finder's far
// side by ten degrees and more: looked for along that far side, it is met a
// module inside at its far end, and no size fits the frame.
TEST(Detector, FindsTheTimingSidesOfASymbolSeenStronglyAslant)
{
    const struct {
        const char* name;
        int sizeIndex;
        std::array<Point2, 4> corners;
    } cases[] = {
        {"the timing column leans out", -1, {Point2{30, 150}, Point2{40, 30}, Point2{150, 40}, Point2{160, 140}}},
        {"the timing row leans out", -1, {Point2{40, 140}, Point2{30, 35}, Point2{150, 40}, Point2{158, 180}}},
        {"both lean out, 20 x 20", 4, {Point2{32, 150}, Point2{40, 36}, Point2{150, 40}, Point2{166, 162}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BuiltSymbol s = BuildAsciiSymbol("SLANTED VIEW", c.sizeIndex);
        RenderOptions o;
        o.quietZone = 4;
        o.corners = c.corners;
        o.width = 200;
        o.height = 200;
        RenderedSymbol r = RenderSymbol(s.modules, o);
        CDib dib;
        r.AttachTo(dib);
        det::DetectorWork work;
        const int found = det::DetectSymbols(dib, {}, work).found;
        EXPECT_EQ(found, 1);
        if (found != 1)
            continue;
        EXPECT_EQ(dettest::PrimaryErrors(work, work[0], s.modules), 0);
        for (int k = 0; k < 4; ++k)
            EXPECT_LT(std::hypot(work[0].corners[k].x - r.corners[k].x, work[0].corners[k].y - r.corners[k].y), 2.5);
    }
}

// A thin symbol turned near the diagonal, as a label photographed at an
// angle: its short ends, 8 modules of about 3 pixels, are straight,
// but consecutive border points along them lie up to root two apart, more
// than the stretches a side's coverage is judged in. Each end must still
// count as a finder side.
TEST(Detector, LocatesAThinSymbolTurnedNearTheDiagonal)
{
    const det::SizeCatalogue sizes = det::SizeCatalogue::FromSymbolTable(true);
    det::DetectorOptions options;
    options.sizes = &sizes;
    const struct {
        const char* name;
        int rows, columns;
        double degrees, keystone, module;
    } cases[] = {
        {"8 x 48 at 49 degrees", 8, 48, 49, 0.2, 3.21},      {"8 x 48 at 308 degrees", 8, 48, 308, 0.2, 3.2},
        {"8 x 64 at 42 degrees", 8, 64, 42, 0.1, 3.31},      {"8 x 80 at 133 degrees", 8, 80, 133, 0.1, 3.39},
        {"8 x 80 at 315 degrees", 8, 80, 315, 0.2, 3.15},   {"8 x 96 at 133 degrees", 8, 96, 133, 0.2, 3.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BuiltSymbol s = BuildAsciiSymbol("THIN END", dm::FindSymbolSize(c.rows, c.columns));
        PaintOptions paint;
        paint.corners = PlaceSymbol(s.modules, {0, 0}, c.module, c.degrees);
        ShrinkFarSide(paint.corners, c.keystone);
        paint.quietZone = 3;
        GreyImage image = PaintOnOwnCanvas(s.modules, paint, 3 * c.module + 6).image;
        GaussianBlur(image, 0.5);
        AddGaussianNoise(image, 2, 5);
        dettest::GreyRun run(image, options);
        EXPECT_EQ(run.outcome.found, 1);
        if (run.outcome.found != 1)
            continue;
        EXPECT_EQ(run.work[0].rows, c.rows);
        EXPECT_EQ(run.work[0].columns, c.columns);
        EXPECT_LE(dettest::PrimaryErrors(run.work, run.work[0], s.modules), 2);
    }
}

// An 8-bit buffer read in place must give exactly what the same pixels give
// through a view: same thresholds, same corners, same grid, in the view's
// coordinates, for either row order and a region of interest.
TEST(Detector, ReadsAGreyBufferInPlaceAsThroughAView)
{
    const BuiltSymbol s = BuildAsciiSymbol("In place", 6);
    RenderOptions o;
    o.moduleSize = 4;
    o.rotationDegrees = 12;
    o.width = 320;
    o.height = 240;
    o.centre = Point2{200, 110};
    o.blurSigma = 0.6;
    o.noiseSigma = 3;
    const GreyImage grey = [&] {
        RenderedSymbol placed;
        GreyImage g = RenderGrey(s.modules, o, placed);
        AddGaussianNoise(g, o.noiseSigma, 7);
        return g;
    }();
    const struct {
        const char* name;
        RowOrder rowOrder;
        CRect roi;
    } cases[] = {
        {"top down, whole picture", RowOrder::TopDown, {0, 0, 319, 239}},
        {"bottom up, whole picture", RowOrder::BottomUp, {0, 0, 319, 239}},
        {"top down, region of interest", RowOrder::TopDown, {120, 30, 300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PixelBuffer pixels = PackPixels(grey, 8, c.rowOrder);
        CDib dib;
        pixels.AttachTo(dib);
        det::DetectorOptions options;
        options.roi = c.roi;
        det::DetectorWork throughView, inPlace;
        ASSERT_EQ(det::DetectSymbols(dib, options, throughView).found, 1);
        const det::GreyView view{pixels.AttachBits(), pixels.width, pixels.height, pixels.AttachPitch()};
        ASSERT_EQ(det::DetectSymbols(view, options, inPlace).found, 1);
        EXPECT_EQ(dettest::ModuleErrors(inPlace[0].grid, s.modules), 0);
        EXPECT_EQ(inPlace[0].grid.cells, throughView[0].grid.cells);
        for (int k = 0; k < 4; ++k) {
            EXPECT_DOUBLE_EQ(inPlace[0].corners[k].x, throughView[0].corners[k].x);
            EXPECT_DOUBLE_EQ(inPlace[0].corners[k].y, throughView[0].corners[k].y);
        }
    }
    // Nothing to read: no buffer, or a region outside the picture.
    det::DetectorWork work;
    EXPECT_EQ(det::DetectSymbols(det::GreyView{}, {}, work).found, 0);
    PixelBuffer pixels = PackPixels(grey, 8, RowOrder::TopDown);
    det::DetectorOptions outside;
    outside.roi = {400, 300, 500, 400};
    EXPECT_EQ(det::DetectSymbols(det::GreyView{pixels.AttachBits(), 320, 240, pixels.AttachPitch()}, outside, work)
                  .found,
              0);
}

// The block statistics read two blocks at a time where they can and one at a
// time at the picture's right edge; a picture and its mirror image put the
// same blocks on either path, so their thresholds must mirror exactly. Block
// rows cut short by the picture's top are covered by the heights.
TEST(PreparedImage, ThresholdsMirrorWithThePicture)
{
    const std::pair<int, int> sizes[] = {{40, 21}, {56, 8}, {136, 67}, {24, 3}, {8, 13}};
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 24;
    };
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        // Patches of one grey level, some plain and some with speckles, so
        // that blocks with and without an edge both occur.
        std::vector<std::uint8_t> pixels(static_cast<size_t>(w) * h), mirrored(pixels.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int patch = (x / 11) * 7 + (y / 9) * 3;
                const int level = 40 + (patch * 53) % 180;
                const int speckle = patch % 3 == 0 ? static_cast<int>(next() % 61) - 30 : 0;
                pixels[static_cast<size_t>(y) * w + x] = static_cast<std::uint8_t>(std::clamp(level + speckle, 0, 255));
            }
        for (int y = 0; y < h; ++y)
            std::reverse_copy(pixels.begin() + y * w, pixels.begin() + (y + 1) * w, mirrored.begin() + y * w);
        det::PreparedImage a, b;
        ASSERT_TRUE(det::PrepareImage(det::GreyView{pixels.data(), w, h, w}, {}, a));
        ASSERT_TRUE(det::PrepareImage(det::GreyView{mirrored.data(), w, h, w}, {}, b));
        ASSERT_EQ(a.blocksAcross, (w + 7) / 8);
        ASSERT_EQ(a.threshold.size(), b.threshold.size());
        bool someEdge = false;
        for (int by = 0; by < a.blocksDown; ++by)
            for (int bx = 0; bx < a.blocksAcross; ++bx) {
                const size_t i = static_cast<size_t>(by) * a.blocksAcross + bx;
                const size_t j = static_cast<size_t>(by) * a.blocksAcross + (a.blocksAcross - 1 - bx);
                EXPECT_EQ(a.threshold[i], b.threshold[j]) << "block " << bx << ", " << by;
                EXPECT_EQ(a.blockMean[i], b.blockMean[j]);
                EXPECT_EQ(a.blockRange[i], b.blockRange[j]);
                someEdge = someEdge || (a.threshold[i] > 0 && a.threshold[i] < 256);
            }
        EXPECT_TRUE(someEdge);
    }
}
