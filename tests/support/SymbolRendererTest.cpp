/*
 * Checks the renderer through the engine's own view of the pixels: each result is attached to a
 * CDib and read at floored image positions. Module centres must read the right level at every
 * packing depth and row order, and corners and pitch must sit where the y-up convention puts them.
 * Rotation, mirror and perspective must move the named corners, the view's mirror flag must undo a
 * mirror image, and edges must come out half grey. The last two tests exercise the GreyImage blur
 * and noise directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>

#include "DMReader.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"
#include "support/TestCodewords.h"

using namespace dmtest;

namespace {

ModuleMatrix TenByTen()
{
    // Size index 0 with data "123456", which packs into three digit-pair codewords.
    return BuildSymbol(0, AsciiCodewords("123456")).modules;
}

int ReadAt(const CDib& dib, Point2 p)
{
    // Flooring picks the pixel that covers the point, since pixel (x, y) spans [x, x + 1) x [y, y
    // + 1).
    return dib.ReadPixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

void ExpectPoint(Point2 actual, double x, double y, const std::string& what)
{
    // The tolerance only allows for floating rounding in the map.
    EXPECT_NEAR(actual.x, x, 1e-9) << what;
    EXPECT_NEAR(actual.y, y, 1e-9) << what;
}

}  // namespace

TEST(SymbolRenderer, ModuleCentresReadTheirLevelAtEveryDepth)
{
    // Expected readings differ by depth: at 4, 2 and 1 bits the levels 40 and 200 come back as
    // coarser values, for example 0 and 128 at 1 bit.
    struct Case {
        int bitsPerPixel;
        RowOrder order;
        int dark;    // what the engine reads for level 40
        int light;   // ... and for level 200
    };
    const Case cases[] = {
        {8, RowOrder::TopDown, 40, 200},   {8, RowOrder::BottomUp, 40, 200}, {24, RowOrder::TopDown, 40, 200},
        {32, RowOrder::BottomUp, 40, 200}, {4, RowOrder::TopDown, 32, 192},  {4, RowOrder::BottomUp, 32, 192},
        {2, RowOrder::TopDown, 0, 192},    {1, RowOrder::TopDown, 0, 128},   {1, RowOrder::BottomUp, 0, 128},
    };
    const ModuleMatrix modules = TenByTen();
    for (const Case& c : cases) {
        for (Polarity polarity : {Polarity::DarkOnLight, Polarity::LightOnDark}) {
            SCOPED_TRACE(std::to_string(c.bitsPerPixel) + " bits, " +
                         (c.order == RowOrder::TopDown ? "top-down" : "bottom-up") +
                         (polarity == Polarity::DarkOnLight ? ", dark on light" : ", light on dark"));
            RenderOptions o;
            o.moduleSize = 7;   // odd widths exercise the row padding
            o.bitsPerPixel = c.bitsPerPixel;
            o.rowOrder = c.order;
            o.darkLevel = 40;
            o.lightLevel = 200;
            o.polarity = polarity;
            RenderedSymbol r = RenderSymbol(modules, o);
            // Every packed row must be padded to a multiple of 4 bytes, whatever the width and
            // depth.
            EXPECT_EQ(r.pixels.stride % 4, 0);
            CDib dib;
            r.AttachTo(dib);
            // Under light on dark, the on modules carry the light level.
            const int on = polarity == Polarity::DarkOnLight ? c.dark : c.light;
            const int off = polarity == Polarity::DarkOnLight ? c.light : c.dark;
            for (int row = 0; row < modules.rows; ++row)
                for (int col = 0; col < modules.columns; ++col)
                    ASSERT_EQ(ReadAt(dib, r.ModuleCentre(row, col)), modules.At(row, col) ? on : off)
                        << "module " << row << ", " << col;
            // Pixel (1, 1) lies inside the 2-module margin of 7-pixel modules, that is, 14 pixels.
            EXPECT_EQ(dib.ReadPixel(1, 1), off) << "quiet zone";
        }
    }
}

TEST(SymbolRenderer, UprightSymbolSitsWhereTheEngineCoordinatesSay)
{
    // 10 x 10 modules of 10 pixels with 2 modules of quiet zone: a 140 x 140
    // image with the L's vertex at (20, 20), y counted up from the bottom row.
    RenderOptions o;
    o.moduleSize = 10;
    RenderedSymbol r = RenderSymbol(TenByTen(), o);
    ASSERT_EQ(r.pixels.width, 140);
    ASSERT_EQ(r.pixels.height, 140);
    ExpectPoint(r.corners[0], 20, 120, "corner 0");
    ExpectPoint(r.corners[1], 20, 20, "corner 1");
    ExpectPoint(r.corners[2], 120, 20, "corner 2");
    ExpectPoint(r.corners[3], 120, 120, "corner 3");
    // Exact equality holds because the affine path copies moduleSize itself.
    EXPECT_EQ(r.modulePitch, 10);
    CDib dib;
    r.AttachTo(dib);
    // The vertex module's bottom-left pixel is (20, 20); one step left or down lands in the quiet
    // zone.
    EXPECT_EQ(dib.ReadPixel(20, 20), 0) << "vertex module";
    EXPECT_EQ(dib.ReadPixel(19, 20), 255);
    EXPECT_EQ(dib.ReadPixel(20, 19), 255);
    EXPECT_EQ(dib.ReadPixel(20, 119), 0) << "top of the solid column";
    EXPECT_EQ(dib.ReadPixel(20, 120), 255);
    EXPECT_EQ(dib.ReadPixel(119, 20), 0) << "end of the solid row";
    EXPECT_EQ(dib.ReadPixel(119, 30), 255) << "dashed side, second row from the bottom";
    EXPECT_EQ(dib.ReadPixel(119, 40), 0) << "dashed side, third row from the bottom";
    EXPECT_EQ(dib.ReadPixel(119, 119), 255) << "timing corner module is off";
    // The picture's top row in memory is the engine's largest y.
    EXPECT_EQ(r.pixels.bytes[19 * r.pixels.stride + 20], 255) << "memory row 19 is above the symbol";
    EXPECT_EQ(r.pixels.bytes[20 * r.pixels.stride + 20], 0) << "memory row 20 is its top row (y = 119)";
}

TEST(SymbolRenderer, RotationAndMirrorMoveTheNamedCorners)
{
    struct Case {
        double degrees;
        bool mirror;
        // A 200 x 200 image with 10 modules of 10 pixels, centred at (100, 100). At 90 degrees,
        // the vertex offset (-50, -50) turns to (50, -50), which gives (150, 50).
        Point2 vertex;   // corner 1 for a symbol of 100 pixels centred at (100, 100)
        Point2 end0;     // corner 0
    };
    const Case cases[] = {
        {0, false, {50, 50}, {50, 150}},
        {90, false, {150, 50}, {50, 50}},     // quarter turn counterclockwise
        {180, false, {150, 150}, {150, 50}},
        {0, true, {150, 50}, {150, 150}},     // the L's vertex on the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + (c.mirror ? " mirrored" : ""));
        RenderOptions o;
        o.moduleSize = 10;
        o.rotationDegrees = c.degrees;
        o.mirror = c.mirror;
        o.width = o.height = 200;
        const RenderedSymbol r = RenderSymbol(TenByTen(), o);
        ExpectPoint(r.corners[1], c.vertex.x, c.vertex.y, "vertex");
        ExpectPoint(r.corners[0], c.end0.x, c.end0.y, "corner 0");
        // Corner 3 is the point reflection of the vertex through the centre (100, 100).
        ExpectPoint(r.corners[3], 200 - c.vertex.x, 200 - c.vertex.y, "opposite corner");
    }
}

TEST(SymbolRenderer, EveryModuleReadsRightUnderRotationAndPerspective)
{
    // Non-integer module size and odd angles put module centres off the pixel grid.
    const ModuleMatrix modules = BuildSymbol(9, AsciiCodewords("ROTATE ME 0123456789")).modules;   // 32 x 32
    std::vector<RenderOptions> variants;
    for (double degrees : {17.0, 90.0, 211.5}) {
        RenderOptions o;
        o.moduleSize = 6.5;
        o.rotationDegrees = degrees;
        // Only the 211.5-degree variant is mirrored.
        o.mirror = degrees > 200;
        variants.push_back(o);
    }
    RenderOptions perspective;
    // The four corners form no parallelogram, so the map is a true perspective.
    perspective.corners = std::array<Point2, 4>{Point2{40, 330}, Point2{20, 30}, Point2{300, 60}, Point2{260, 300}};
    variants.push_back(perspective);
    for (const RenderOptions& o : variants) {
        SCOPED_TRACE(o.corners ? std::string("perspective") : std::to_string(o.rotationDegrees) + " degrees");
        RenderedSymbol r = RenderSymbol(modules, o);
        if (o.corners) {
            // The map takes the symbol's outline exactly onto the given corners.
            ExpectPoint(r.symbolToImage.Apply({0, 0}), 40, 330, "corner 0");
            ExpectPoint(r.symbolToImage.Apply({0, 32}), 20, 30, "corner 1");
            ExpectPoint(r.symbolToImage.Apply({32, 32}), 300, 60, "corner 2");
            ExpectPoint(r.symbolToImage.Apply({32, 0}), 260, 300, "corner 3");
        }
        CDib dib;
        r.AttachTo(dib);
        int wrong = 0;
        for (int row = 0; row < modules.rows; ++row)
            for (int col = 0; col < modules.columns; ++col)
                wrong += ReadAt(dib, r.ModuleCentre(row, col)) != (modules.At(row, col) ? 0 : 255);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(SymbolRenderer, MirrorFlagOfTheViewUndoesTheMirrorImage)
{
    RenderOptions o;
    o.moduleSize = 5;
    const RenderedSymbol plain = RenderSymbol(TenByTen(), o);
    o.mirror = true;
    RenderedSymbol mirrored = RenderSymbol(TenByTen(), o);
    CDib a, b;
    // A copy, because AttachTo is a non-const member and plain is const.
    RenderedSymbol p = plain;
    p.AttachTo(a);
    mirrored.AttachTo(b);
    b.SetMirror(true, false);
    for (int k = 0; k < 4; ++k)
        ExpectPoint(mirrored.CornersInMirroredView()[k], plain.corners[k].x, plain.corners[k].y,
                    "corner " + std::to_string(k));
    for (int y = 0; y < plain.pixels.height - 1; ++y)
        for (int x = 0; x < plain.pixels.width - 1; ++x)
            ASSERT_EQ(a.ReadPixel(x, y), b.ReadPixel(x, y)) << x << ", " << y;
}

TEST(SymbolRenderer, EdgePixelsAreAntiAliased)
{
    RenderOptions o;
    o.moduleSize = 5;
    o.width = o.height = 100;
    // The 50-pixel symbol's left edge falls at 45.5 - 25 = 20.5. Pixel 20 then has 8 of its 16
    // samples on, for a grey of 127.5.
    o.centre = Point2{45.5, 50};   // the solid column's outer edge at x = 20.5
    RenderedSymbol r = RenderSymbol(TenByTen(), o);
    CDib dib;
    r.AttachTo(dib);
    EXPECT_EQ(dib.ReadPixel(19, 50), 255);
    EXPECT_EQ(dib.ReadPixel(20, 50), 128) << "half covered";
    EXPECT_EQ(dib.ReadPixel(21, 50), 0);
}

TEST(GreyImage, BlurKeepsTheTotalAndSpreadsEvenly)
{
    GreyImage image(31, 31, 0);
    // A single impulse of 1000. The blur must keep the total within 0.5, lower the peak and spread
    // it the same way along and across the axes.
    image.At(15, 15) = 1000;
    GaussianBlur(image, 2.0);
    const double total = std::accumulate(image.pixels.begin(), image.pixels.end(), 0.0);
    EXPECT_NEAR(total, 1000, 0.5);
    EXPECT_LT(image.At(15, 15), 100);
    EXPECT_NEAR(image.At(13, 15), image.At(17, 15), 1e-3);
    EXPECT_NEAR(image.At(15, 13), image.At(13, 15), 1e-3);
    EXPECT_GT(image.At(15, 15), image.At(16, 15));
}

TEST(GreyImage, NoiseHasTheAskedSpreadAndRepeatsForASeed)
{
    GreyImage a(200, 200, 100), b(200, 200, 100), c(200, 200, 100);
    // The same seed must repeat the noise and another seed must change it. Over 40000 pixels, the
    // mean deviation must be near 0 and the RMS near the asked 10.
    AddGaussianNoise(a, 10, 5);
    AddGaussianNoise(b, 10, 5);
    AddGaussianNoise(c, 10, 6);
    EXPECT_EQ(a.pixels, b.pixels);
    EXPECT_NE(a.pixels, c.pixels);
    double sum = 0, squares = 0;
    for (float p : a.pixels) {
        sum += p - 100;
        squares += (p - 100) * (p - 100);
    }
    const double n = static_cast<double>(a.pixels.size());
    EXPECT_NEAR(sum / n, 0, 0.2);
    EXPECT_NEAR(std::sqrt(squares / n), 10, 0.3);
}
