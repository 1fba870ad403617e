// The mark search's plan and the two facts its budget rests on: whether the
// survey saw dots of one colour (a dotted mark, glare or not) or of both alike
// (the module corners of a printed symbol: such a picture gets only a short
// search), and how many pixels the passes run so far have covered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "MarkPictures.h"
#include "marks/DotSurvey.h"
#include "marks/MarkSearch.h"
#include "support/PhotoRenderer.h"
#include "support/PixelBuffer.h"
#include "support/SymbolBuilder.h"

namespace mk = dorvane::marks;
using namespace dmtest;

namespace {

struct Searched {
    bool oneColour = false;
    int passes = 0;
    long long pixelsAfterAll = 0;
};

// Plans the search over the whole picture and runs every pass.
Searched Search(const GreyImage& image)
{
    const PixelBuffer bytes = PackPixels(image, 8, RowOrder::TopDown);
    const dorvane::detector::GreyView view{bytes.bytes.data(), bytes.width, bytes.height, bytes.stride};
    mk::MarkSearch search;
    search.Start(view, {0, 0, bytes.width, bytes.height});
    Searched s;
    s.oneColour = search.DotsOfOneColour();
    s.passes = search.PassCount();
    EXPECT_EQ(search.PixelsSearched(), 0);
    dorvane::detector::DetectorWork work;
    dorvane::detector::DetectorOutcome outcome;
    mk::CopyPlace place;
    long long before = 0;
    while (search.Next({}, work, outcome, place)) {
        // Each pass covers at most the picture.
        EXPECT_GT(search.PixelsSearched(), before);
        EXPECT_LE(search.PixelsSearched() - before, static_cast<long long>(bytes.width) * bytes.height);
        before = search.PixelsSearched();
    }
    s.pixelsAfterAll = search.PixelsSearched();
    return s;
}

// A round dot of one grey centred on (cx, cy).
void PaintDot(GreyImage& image, int cx, int cy, int radius, float level)
{
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                image.At(x, y) = level;
}

// Round dots of radius 2 at a pitch of 7 over a rectangle, of one grey on a
// ground of another.
void PaintDots(GreyImage& image, int x0, int y0, int x1, int y1, float level)
{
    for (int cy = y0 + 3; cy < y1 - 3; cy += 7)
        for (int cx = x0 + 3; cx < x1 - 3; cx += 7)
            PaintDot(image, cx, cy, 2, level);
}

// Large sharp blocks over the left third of a 320 x 240 picture: the strong
// edges of a printed symbol the detector missed.
void PaintBlocks(GreyImage& image)
{
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 110; ++x)
            image.At(x, y) = ((x / 24 + y / 24) % 2) ? 30.0f : 220.0f;
}

}  // namespace

TEST(MarkSearch, DottedMarksShowDotsOfOneColourGlareOrNot)
{
    for (const bool lightOnDark : {false, true})
        for (const double glare : {0.0, 60.0}) {
            marktest::MarkCase c{"dot peen", 4, MarkKind::DotPeen, 7, 0.7, 25};
            c.lightOnDark = lightOnDark;
            c.glare = glare;
            const Searched s = Search(marktest::PaintMarkCase(c).image);
            EXPECT_TRUE(s.oneColour) << (lightOnDark ? "light dots" : "dark dots") << ", glare " << glare;
            EXPECT_GT(s.passes, 0);
            EXPECT_GT(s.pixelsAfterAll, 0);
        }
}

TEST(MarkSearch, DotsOfBothColoursAlikeAreNoMark)
{
    // Dark dots on the left half, light dots on the right, as many of each:
    // what the corners of a printed symbol's modules look like to the survey.
    GreyImage image(280, 140, 128);
    PaintDots(image, 0, 0, 140, 140, 60);
    PaintDots(image, 140, 0, 280, 140, 196);
    EXPECT_FALSE(Search(image).oneColour);
    // A few light dots beside many dark ones (glare, pores) leave one colour,
    // though the survey sees a cluster of each.
    GreyImage mostlyDark(280, 280, 128);
    PaintDots(mostlyDark, 0, 0, 224, 280, 60);
    PaintDots(mostlyDark, 224, 0, 280, 70, 196);
    const PixelBuffer bytes = PackPixels(mostlyDark, 8, RowOrder::TopDown);
    mk::SurveyWork work;
    std::vector<mk::DotCluster> clusters;
    mk::SurveyDots({bytes.bytes.data(), bytes.width, bytes.height, bytes.stride}, {0, 0, bytes.width, bytes.height},
                   work, clusters);
    ASSERT_EQ(clusters.size(), 2u);
    EXPECT_NE(clusters[0].darkMarks, clusters[1].darkMarks);
    EXPECT_TRUE(Search(mostlyDark).oneColour);
}

TEST(MarkSearch, DotsAreLookedForWithoutTheSurveyOnlyWhereNothingStandsOut)
{
    // Flat ground: a faint mark may hide there, too faint for the survey's
    // dots; the search redraws dots on a lattice and closes faintly.
    const GreyImage flat(320, 240, 128);
    // The same with large sharp blocks over a third of it (a printed symbol
    // the detector missed): no dots and strong edges, so nothing to look for.
    GreyImage strong(320, 240, 128);
    PaintBlocks(strong);
    for (const GreyImage* image : {&flat, static_cast<const GreyImage*>(&strong)}) {
        const PixelBuffer bytes = PackPixels(*image, 8, RowOrder::TopDown);
        mk::SurveyWork work;
        std::vector<mk::DotCluster> clusters;
        mk::SurveyDots({bytes.bytes.data(), bytes.width, bytes.height, bytes.stride},
                       {0, 0, bytes.width, bytes.height}, work, clusters);
        EXPECT_TRUE(clusters.empty());
        EXPECT_EQ(mk::FaintPicture(work), image == &flat);
    }
    auto planned = [](const GreyImage& image) {
        const PixelBuffer bytes = PackPixels(image, 8, RowOrder::TopDown);
        mk::MarkSearch search;
        search.Start({bytes.bytes.data(), bytes.width, bytes.height, bytes.stride}, {0, 0, bytes.width, bytes.height});
        return search.PassCount();
    };
    EXPECT_GT(planned(flat), 0);
    EXPECT_EQ(planned(strong), 0);
}

// A printed symbol that lost so much ink that each dark module is a dot of
// its own shows the detector no outline. The survey's half-size picture
// joins the dots: the search's first pass locates the symbol there, and its
// place maps the corners back onto the picture.
TEST(MarkSearch, FirstLooksAtTheHalfSizePicture)
{
    const struct {
        const char* name;
        int sizeIndex;
        double module, degrees, spread;
    } cases[] = {{"32 x 32, 30 % of the ink lost", 9, 5.5, 10, -0.3},
                 {"40 x 40, 35 % lost, turned 138 degrees", 11, 6.25, 138, -0.35},
                 {"64 x 64, 33 % lost, turned 82 degrees", 15, 4.7, 82, -0.33},
                 {"88 x 88, 29 % lost, turned 35 degrees", 18, 5.5, 35, -0.29}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BuiltSymbol s = BuildAsciiSymbol("LOST INK", c.sizeIndex);
        PaintOptions paint;
        paint.corners = PlaceSymbol(s.modules, {0, 0}, c.module, c.degrees);
        paint.inkSpread = c.spread;
        paint.quietZone = 3;
        auto [image, painted] = PaintOnOwnCanvas(s.modules, paint, 4 * c.module + 7);
        GaussianBlur(image, 0.5);
        AddGaussianNoise(image, 2, 9);
        const PixelBuffer bytes = PackPixels(image, 8, RowOrder::TopDown);
        const dorvane::detector::GreyView view{bytes.bytes.data(), bytes.width, bytes.height, bytes.stride};
        dorvane::detector::DetectorWork work;
        dorvane::detector::DetectorOptions options;
        options.roi = {0, 0, bytes.width, bytes.height};
        EXPECT_EQ(dorvane::detector::DetectSymbols(view, options, work).found, 0) << "the dots show no outline";

        mk::MarkSearch search;
        search.Start(view, {0, 0, bytes.width, bytes.height});
        ASSERT_TRUE(search.DotsOfOneColour());
        dorvane::detector::DetectorOutcome outcome;
        mk::CopyPlace place;
        ASSERT_TRUE(search.Next({}, work, outcome, place));
        EXPECT_EQ(search.PixelsSearched(), static_cast<long long>(bytes.width) * bytes.height / 4);
        EXPECT_EQ(place.scale, 2);
        EXPECT_EQ(outcome.found, 1);
        if (outcome.found != 1)
            continue;
        const dorvane::detector::LocatedSymbol& found = search.Symbols()[0];
        EXPECT_EQ(found.rows, s.modules.rows);
        for (const Point2& p : painted.corners) {
            double nearest = 1e9;
            for (const auto& q : found.corners)
                nearest = std::min(nearest, std::hypot(place.origin.x + place.scale * q.x - p.x,
                                                       place.origin.y + place.scale * q.y - p.y));
            EXPECT_LT(nearest, c.module) << p.x << ", " << p.y;
        }
    }
}

// Light dots that lie as thinly as the light modules a printed dark symbol
// leaves between its dark ones, where it bends away on a curved surface:
// closing them looks for a light symbol that is not there. On busy ground the
// search plans no pass for them; dark dots as sparse (a printed symbol's dark
// modules torn apart, which a closing joins again), light dots as close as a
// mark's, and any dots on faint ground (etched squares that nearly touch show
// the survey few) keep their passes.
TEST(MarkSearch, SparseLightDotsOnBusyGroundGetNoPass)
{
    const struct {
        const char* name;
        bool light, busy;
        int band;   // pixels either side of the diagonal holding the dots
        bool planned;
    } cases[] = {{"sparse light dots, busy ground", true, true, 0, false},
                 {"sparse dark dots, busy ground", false, true, 0, true},
                 {"sparse light dots, faint ground", true, false, 0, true},
                 {"light dots close together, busy ground", true, true, 30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GreyImage image(320, 240, 128);
        if (c.busy)
            PaintBlocks(image);
        // Dots of radius 3 at a pitch of 10 along a diagonal of the rest.
        for (int cy = 6; cy < 234; cy += 10)
            for (int cx = 126; cx < 314; cx += 10)
                if (std::abs(cx - 120 - cy) <= c.band)
                    PaintDot(image, cx, cy, 3, c.light ? 196.0f : 60.0f);
        const PixelBuffer bytes = PackPixels(image, 8, RowOrder::TopDown);
        mk::MarkSearch search;
        search.Start({bytes.bytes.data(), bytes.width, bytes.height, bytes.stride}, {0, 0, bytes.width, bytes.height});
        EXPECT_TRUE(search.DotsOfOneColour());
        EXPECT_EQ(search.FaintGround(), !c.busy);
        EXPECT_EQ(search.PassCount() > 0, c.planned);
    }
}
