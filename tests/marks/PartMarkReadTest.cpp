// Whole reads of rendered part marks at effort 2: dots and gapped squares
// that the photo detector alone finds no outline for, read through the mark
// search to their exact text.
#include <gtest/gtest.h>

#include <string>

#include "../reader/ReadScene.h"
#include "MarkPictures.h"

using namespace dmtest;
using marktest::MarkCase;

namespace {

class ReadMark : public ::testing::TestWithParam<MarkCase> {};

TEST_P(ReadMark, ReadsTheTextAtEffort2)
{
    const marktest::MarkPicture picture = marktest::PaintMarkCase(GetParam());
    const readtest::SceneRead read = readtest::ReadScene(picture.image, {});
    EXPECT_EQ(read.flags & 1, 1);
    EXPECT_EQ(read.text, picture.text);
}

MarkCase Case(const char* name, int sizeIndex, MarkKind kind, double pitch, double markSize, double degrees)
{
    return MarkCase{name, sizeIndex, kind, pitch, markSize, degrees};
}

MarkCase With(MarkCase c, bool mirror, bool lightOnDark, Surface surface, double contrast)
{
    c.mirror = mirror, c.lightOnDark = lightOnDark, c.surface = surface, c.contrast = contrast;
    return c;
}

MarkCase Glared(MarkCase c, double strength)
{
    c.glare = strength;
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Marks, ReadMark,
    ::testing::Values(Case("dot_peen_large_dots", 4, MarkKind::DotPeen, 8, 0.85, 30),
                      Case("dot_peen_small_dots_45_degrees", 2, MarkKind::DotPeen, 9, 0.5, 45),
                      With(Case("dot_peen_light_on_dark_mirrored", 0, MarkKind::DotPeen, 7, 0.75, 200), true, true,
                           Surface::Blasted, 80),
                      With(Case("etched_contrast_30", 7, MarkKind::Etched, 5, 0.75, 10), false, false,
                           Surface::Anodised, 30),
                      With(Case("ink_jet_rectangle_on_cardboard", 25, MarkKind::InkJet, 6, 0.7, 80), false, false,
                           Surface::Cardboard, 100),
                      With(Case("dot_peen_16x48_on_cast_metal", 29, MarkKind::DotPeen, 6, 0.7, 120), false, false,
                           Surface::Cast, 90),
                      // Squares that nearly touch, 20 levels from their ground: no dots for the survey.
                      With(Case("etched_contrast_20_on_anodised_metal", 4, MarkKind::Etched, 8, 0.8, 100), false,
                           false, Surface::Anodised, 20),
                      With(Case("etched_light_on_dark_contrast_22", 2, MarkKind::Etched, 6, 0.8, 300), false, true,
                           Surface::Blasted, 22),
                      // Light of 80 levels over part of the mark: its dots there stand a few levels out.
                      Glared(With(Case("dot_peen_under_strong_glare", 3, MarkKind::DotPeen, 10, 0.6, 220), false,
                                  false, Surface::Blasted, 45),
                             80)),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
