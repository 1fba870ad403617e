// The dot survey decides, for every picture in which the photo detector read
// nothing, whether the mark search runs at all: it must find the dots of a
// part mark, with their polarity and around the symbol, and find nothing on
// plain ground, busy blocks or textured metal without a mark (else every
// such picture pays for the closings and the detector's scans).
#include <gtest/gtest.h>

#include <vector>

#include "detector/DetectorTestSupport.h"
#include "MarkPictures.h"
#include "marks/DotSurvey.h"
#include "support/PixelBuffer.h"

namespace mk = dorvane::marks;
using namespace dmtest;

namespace {

std::vector<mk::DotCluster> Survey(const GreyImage& image)
{
    const PixelBuffer bytes = PackPixels(image, 8, RowOrder::TopDown);
    const dorvane::detector::GreyView view{bytes.bytes.data(), bytes.width, bytes.height, bytes.stride};
    mk::SurveyWork work;
    std::vector<mk::DotCluster> clusters;
    mk::SurveyDots(view, {0, 0, bytes.width, bytes.height}, work, clusters);
    return clusters;
}

bool Contains(const CRect& r, Point2 p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

TEST(DotSurvey, FindsTheDotsOfAMarkInTheirPolarityAroundTheSymbol)
{
    for (const bool lightOnDark : {false, true}) {
        marktest::MarkCase c{"dot peen", 4, MarkKind::DotPeen, 7, 0.7, 25};
        c.lightOnDark = lightOnDark;
        const marktest::MarkPicture picture = marktest::PaintMarkCase(c);
        const std::vector<mk::DotCluster> clusters = Survey(picture.image);
        ASSERT_FALSE(clusters.empty()) << (lightOnDark ? "light dots" : "dark dots");
        EXPECT_EQ(clusters[0].darkMarks, !lightOnDark);
        for (const Point2& corner : picture.corners)
            EXPECT_TRUE(Contains(clusters[0].region, corner)) << corner.x << ", " << corner.y;
    }
}

TEST(DotSurvey, FindsNothingWithoutAMark)
{
    struct Ground {
        const char* name;
        GreyImage image;
    };
    std::vector<Ground> grounds;
    GreyImage flat(320, 240, 150);
    AddGaussianNoise(flat, 4, 3);
    grounds.push_back({"flat, noise 4", flat});
    grounds.push_back({"busy blocks", dettest::BusyTexture(640, 480, 7)});
    for (const Surface s : {Surface::Brushed, Surface::Blasted, Surface::Cast, Surface::Cardboard}) {
        GreyImage metal(400, 300, 0);
        PaintSurface(metal, s, 140, 30, 11);
        GaussianBlur(metal, 0.6);
        grounds.push_back({"surface", metal});
    }
    for (const Ground& g : grounds)
        EXPECT_TRUE(Survey(g.image).empty()) << g.name;
}

TEST(DotSurvey, TellsAFaintPictureFromABusyOne)
{
    // A faint etched mark (20 grey levels, squares that nearly touch) on
    // blasted metal is faint: the search may look over all of it. The blocks
    // of a busy scene are not: a look there would cost every such read.
    marktest::MarkCase faint{"etched", 4, MarkKind::Etched, 6, 0.85, 20};
    faint.surface = Surface::Blasted;
    faint.contrast = 20;
    struct Scene {
        const char* name;
        GreyImage image;
        bool faint;
    };
    const Scene scenes[] = {{"faint etched mark", marktest::PaintMarkCase(faint).image, true},
                            {"busy blocks", dettest::BusyTexture(640, 480, 7), false}};
    for (const Scene& s : scenes) {
        const PixelBuffer bytes = PackPixels(s.image, 8, RowOrder::TopDown);
        mk::SurveyWork work;
        std::vector<mk::DotCluster> clusters;
        mk::SurveyDots({bytes.bytes.data(), bytes.width, bytes.height, bytes.stride}, {0, 0, bytes.width, bytes.height},
                       work, clusters);
        EXPECT_EQ(mk::FaintPicture(work), s.faint) << s.name;
    }
}

}  // namespace
