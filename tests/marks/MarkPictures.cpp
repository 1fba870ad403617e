/*
 * Renders one test mark from a MarkCase: random text filling the size's capacity becomes modules,
 * placed at the case's pitch and turn, painted onto a textured canvas, then softened by glare,
 * light gradient, blur and noise.
 */
#include "MarkPictures.h"

#include <random>

#include "support/PhotoRenderer.h"
#include "support/RandomScenes.h"
#include "support/SizeAttributes.h"
#include "support/SymbolBuilder.h"

namespace marktest {

MarkPicture PaintMarkCase(const MarkCase& c)
{
    // The text comes from c.seed, the mark, surface and noise from c.seed plus 1, 2 and 3, so each
    // case repeats exactly.
    std::mt19937 rng(c.seed);
    MarkPicture picture;
    picture.text = dmtest::RandomText(rng, dmtest::DataCapacity(c.sizeIndex));
    picture.modules = dmtest::BuildAsciiSymbol(picture.text, c.sizeIndex).modules;
    const dmtest::ModuleMatrix& m = picture.modules;
    dmtest::MarkOptions o;
    o.corners = dmtest::PlaceSymbol(m, {0, 0}, c.pitch, c.degrees, c.mirror);
    o.kind = c.kind;
    o.markSize = c.markSize;
    o.jitter = c.jitter;
    o.sizeVariation = 0.08;
    o.lightDegrees = 30;
    // Only dot peen gets walls, at 0.3 of the contrast: 80 gives 24.
    o.wallContrast = c.kind == dmtest::MarkKind::DotPeen ? 0.3 * c.contrast : 0;
    const float ground = c.lightOnDark ? 80.0f : 170.0f;
    // Dark marks on ground 170 at contrast 80 sit at 90; light ones on ground 80 sit at 160.
    o.markLevel = static_cast<float>(c.lightOnDark ? ground + c.contrast : ground - c.contrast);
    o.seed = c.seed + 1;
    // Pitch 7 leaves 36 pixels around the corners.
    const double margin = 4 * c.pitch + 8;
    picture.image = dmtest::CanvasAround(o.corners, {margin, margin, margin, margin}, ground);
    dmtest::PaintSurface(picture.image, c.surface, ground, 20, c.seed + 2);
    dmtest::PaintMark(picture.image, m, o);
    if (c.glare > 0)
        dmtest::AddGlare(picture.image, o.corners[0], 0.5 * picture.image.width, c.glare);
    dmtest::AddLightGradient(picture.image, c.gradient, 60);
    dmtest::GaussianBlur(picture.image, 0.6);
    dmtest::AddGaussianNoise(picture.image, 2, c.seed + 3);
    picture.corners = o.corners;
    return picture;
}

}  // namespace marktest
