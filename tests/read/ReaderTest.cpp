// The read library's read: symbols in the picture's own coordinates whatever
// attempt read them, the region of interest, the pixel and time budgets, and
// a failed read that describes only its own picture.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "Reader.h"
#include "support/PixelBuffer.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"

using namespace dorvane;
using dmtest::RenderOptions;
using dmtest::RenderedSymbol;

namespace {

RenderedSymbol Render(const std::string& text, RenderOptions o)
{
    return dmtest::RenderSymbol(dmtest::BuildAsciiSymbol(text).modules, o);
}

ImageView ViewOf(RenderedSymbol& r)
{
    return {r.pixels.AttachBits(), r.pixels.width, r.pixels.height, r.pixels.AttachPitch(), r.pixels.bitsPerPixel};
}

// The renderer's corners are in the engine's coordinates (y up, continuous):
// the same points with y down from the top row.
void ExpectCornersNear(const Symbol& s, const RenderedSymbol& r, double tolerance, const std::string& what)
{
    const int height = r.pixels.height;
    for (int k = 0; k < 4; ++k) {
        const double x = r.corners[k].x;
        const double y = height - r.corners[k].y;
        EXPECT_NEAR(s.corners[k].x, x, tolerance) << what << " corner " << k;
        EXPECT_NEAR(s.corners[k].y, y, tolerance) << what << " corner " << k;
    }
}

}  // namespace

// The same symbol placed off centre, read at every effort, mirrored and
// enlarged: the corners always name the same pixels of the given picture.
TEST(Reader, CornersAreInThePicturesOwnCoordinatesYDown)
{
    struct Case {
        const char* name;
        int effort;
        bool mirror;
        double moduleSize;
        bool tryHarder;
        const char* attempt;
    };
    const Case cases[] = {
        {"effort 0", 0, false, 6.0, false, "as given"},
        {"effort 2", 2, false, 6.0, false, "as given"},
        {"mirrored, effort 0", 0, true, 6.0, false, "as given"},
        {"mirrored, effort 2", 2, true, 6.0, false, "as given"},
        {"small modules, enlarged", 0, false, 2.5, true, nullptr},
    };
    for (const Case& c : cases) {
        RenderOptions o;
        o.moduleSize = c.moduleSize;
        o.width = 320;
        o.height = 200;
        o.rotationDegrees = 20;
        o.mirror = c.mirror;
        o.centre = dmtest::Point2{90, 130};    // y up: in the upper left part of the picture
        RenderedSymbol r = Render("CORNERS 42", o);
        ReadOptions options;
        options.effort = c.effort;
        options.mirror = c.mirror;
        options.tryHarder = c.tryHarder;
        options.timeout = 0;
        const ReadResult result = Read(ViewOf(r), options);
        ASSERT_EQ(result.symbols.size(), 1u) << c.name << ": " << result.failure;
        const Symbol& s = result.symbols[0];
        EXPECT_EQ(s.text, "CORNERS 42") << c.name;
        EXPECT_EQ(s.mirrored, c.mirror) << c.name;
        if (c.attempt)
            EXPECT_EQ(result.attempt, c.attempt) << c.name;
        else
            EXPECT_NE(result.attempt, "as given") << c.name;
        ExpectCornersNear(s, r, c.tryHarder ? 2.5 : 1.6, c.name);
        EXPECT_NEAR(s.moduleWidth, c.moduleSize, 0.3) << c.name;
        // The direction of the solid row from the L's corner, counterclockwise as seen.
        const double seen = std::atan2(r.corners[2].y - r.corners[1].y, r.corners[2].x - r.corners[1].x) * 180 / M_PI;
        EXPECT_NEAR(std::remainder(s.angle - seen, 360.0), 0.0, 2.0) << c.name << " angle " << s.angle;
    }
}

// A view of the caller's pixels and a picture of the library's own read alike;
// the same read twice gives equal symbols.
TEST(Reader, ViewAndOwnedPictureReadAlike)
{
    RenderOptions o;
    o.moduleSize = 5;
    o.rotationDegrees = 33;
    RenderedSymbol r = Render("SAME TWICE", o);
    const ImageView view = ViewOf(r);
    const DibImage copy = view.ToDibImage();
    const ReadResult a = Read(view, ReadOptions{});
    const ReadResult b = Read(copy, ReadOptions{});
    ASSERT_TRUE(a.Decoded()) << a.failure;
    EXPECT_EQ(a.symbols, b.symbols);
}

// A region partly outside the picture is clipped (and said so); a region
// wholly outside it searches nothing, never the whole picture.
TEST(Reader, RegionOutsideThePictureIsNeverTheWholePicture)
{
    RenderOptions o;
    o.width = 300;
    o.height = 200;
    o.centre = dmtest::Point2{80, 100};
    RenderedSymbol r = Render("REGION", o);
    struct Case { Region roi; bool yUp; bool read; bool warned; };
    const Case cases[] = {
        {{0, 0, 300, 200}, false, true, false},
        {{-50, -50, 160, 400}, false, true, true},      // partly outside: clipped
        {{310, 0, 400, 200}, false, false, false},     // wholly outside
        {{0, 250, 300, 300}, true, false, false},      // wholly outside, y up
        {{160, 0, 300, 200}, false, false, false},     // inside, without the symbol
    };
    for (const Case& c : cases) {
        ReadOptions options;
        options.roi = c.roi;
        options.roiYUp = c.yUp;
        const ReadResult result = Read(ViewOf(r), options);
        EXPECT_EQ(result.Decoded(), c.read) << c.roi.left << "," << c.roi.top << "," << c.roi.right << "," << c.roi.bottom;
        EXPECT_EQ(!result.warning.empty(), c.warned) << result.warning;
        if (!c.read) {
            EXPECT_FALSE(result.failure.empty());
        }
    }
    ReadOptions outside;
    outside.roi = Region{400, 0, 500, 100};
    EXPECT_NE(Read(ViewOf(r), outside).failure.find("outside"), std::string::npos);
}

// Trying harder enlarges the picture only within the pixel budget, and a
// picture larger than the budget is not read at all.
TEST(Reader, EnlargedAttemptsStayWithinThePixelBudget)
{
    RenderOptions o;
    o.width = 200;
    o.height = 200;
    o.moduleSize = 2.5;     // read only enlarged (or with smaller modules)
    RenderedSymbol r = Render("BUDGET", o);
    ReadOptions options;
    options.effort = 0;
    options.tryHarder = true;
    options.timeout = 0;
    const ReadResult roomy = Read(ViewOf(r), options);
    ASSERT_TRUE(roomy.Decoded()) << roomy.failure;
    EXPECT_EQ(roomy.attempt, "enlarged");

    options.maxPixels = 3 * 200 * 200;     // the picture, not four times it
    const ReadResult tight = Read(ViewOf(r), options);
    EXPECT_NE(tight.attempt.find("module size"), std::string::npos) << tight.attempt;
    EXPECT_EQ(tight.attempt.find("enlarged"), std::string::npos) << tight.attempt;

    options.maxPixels = 200 * 200 - 1;
    const ReadResult refused = Read(ViewOf(r), options);
    EXPECT_FALSE(refused.Decoded());
    EXPECT_EQ(refused.attempts, 0);
    EXPECT_NE(refused.failure.find("pixels"), std::string::npos) << refused.failure;
}

// The time limit counts from when the caller says the picture's time began
// (before it was loaded): a picture whose time is up is not read.
TEST(Reader, TimeLimitCountsFromTheGivenStart)
{
    RenderedSymbol r = Render("LATE", RenderOptions{});
    ReadOptions options;
    options.timeout = 50;
    Reader reader;
    const ReadResult late = reader.Read(ViewOf(r), options, Clock::now() - std::chrono::milliseconds(100));
    EXPECT_FALSE(late.Decoded());
    EXPECT_TRUE(late.timedOut);
    const ReadResult onTime = reader.Read(ViewOf(r), options);
    EXPECT_TRUE(onTime.Decoded()) << onTime.failure;
}

// A failed read says why and reports nothing of a symbol it did not read,
// whatever the reader read before.
TEST(Reader, FailedReadDescribesOnlyItsOwnPicture)
{
    RenderOptions o;
    o.rotationDegrees = 45;
    RenderedSymbol good = Render("FIRST", o);
    dmtest::PixelBuffer blank = good.pixels;
    std::fill(blank.bytes.begin(), blank.bytes.end(), 200);
    const ImageView blankView{blank.AttachBits(), blank.width, blank.height, blank.AttachPitch(), 8};
    Reader reader;
    ASSERT_TRUE(reader.Read(ViewOf(good), ReadOptions{}).Decoded());
    const ReadResult after = reader.Read(blankView, ReadOptions{});
    const ReadResult fresh = Read(blankView, ReadOptions{});
    EXPECT_FALSE(after.Decoded());
    EXPECT_FALSE(after.failure.empty());
    EXPECT_EQ(after.figures, fresh.figures);
    EXPECT_EQ(after.figures.moduleSizeX, 0);
    EXPECT_EQ(after.figures.angle, 0.0);
    EXPECT_EQ(after.status, fresh.status);
}

// Readers on two threads at once read alike.
TEST(Reader, ReadersOnTwoThreads)
{
    RenderOptions o;
    o.rotationDegrees = 12;
    RenderedSymbol r = Render("THREADS", o);
    const ImageView view = ViewOf(r);
    std::vector<Symbol> results[2];
    std::thread threads[2];
    for (int t = 0; t < 2; ++t)
        threads[t] = std::thread([&, t] {
            Reader reader;
            for (int i = 0; i < 20; ++i) {
                const ReadResult result = reader.Read(view, ReadOptions{});
                if (i == 0 || result.symbols != results[t])
                    results[t] = result.symbols;
            }
        });
    for (std::thread& t : threads)
        t.join();
    ASSERT_EQ(results[0].size(), 1u);
    EXPECT_EQ(results[0], results[1]);
}
