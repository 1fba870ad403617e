/*
 * Paints one synthetic direct-part-mark picture per call. PaintMarkScene picks a MarkLook for the
 * requested class, then draws the symbol size, text, pitch, turn, mirroring, polarity, contrast
 * and surface from the caller's generator. It then layers the canvas, surface grain, an optional
 * machined edge, the mark, optional glare, scratches, a light gradient, blur and noise. Every
 * random value comes from rng in a fixed order, so the same seed repeats the same scene; adding or
 * reordering a draw changes every scene that follows.
 */
#include "PartMarkScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/PartMarkRenderer.h"
#include "support/RandomScenes.h"
#include "support/SizeAttributes.h"
#include "support/SymbolBuilder.h"

using namespace dmtest;

namespace dmbench {

namespace {

// Part marks are small: the square sizes of 10 x 10 to 32 x 32 (table rows
// 0..9) and the six rectangles (rows 24..29 of the ECC200 sizes).
int MarkSize(std::mt19937& rng)
{
    // Picks 0..9 go straight to the square rows; picks 10..15 map to rows 24..29, so 13 gives row
    // 27.
    const int pick = static_cast<int>(rng() % 16);
    return pick < 10 ? pick : 24 + (pick - 10);
}

const char* SurfaceName(Surface s)
{
    switch (s) {
    case Surface::Brushed: return "brushed";
    case Surface::Blasted: return "blasted";
    case Surface::Cast: return "cast";
    case Surface::Anodised: return "anodised";
    case Surface::Cardboard: return "cardboard";
    }
    // Reached only for a value outside the listed surfaces.
    return "?";
}

// What varies between the classes.
struct MarkLook {
    MarkKind kind = MarkKind::DotPeen;
    double sizeLo = 0.7, sizeHi = 0.95;     // mark size, share of the pitch
    double pitchLo = 5, pitchHi = 12;       // pixels
    double contrastLo = 60, contrastHi = 120;
    // One of the two surfaces is picked with equal odds. Classes that list a single surface
    // replace only the first entry, so the second keeps its default.
    Surface surfaces[2] = {Surface::Brushed, Surface::Blasted};
    // The chance that a scene is light marks on a dark ground.
    double lightOnDarkShare = 0.2;
    int glare = 0;                          // 0 none, 1 mild, 2 strong
    int scratchesMax = 0;
    bool machinedEdge = false;
};

}  // namespace

MarkScene PaintMarkScene(std::mt19937& rng, MarkClass kind)
{
    MarkLook look;
    switch (kind) {
    // This class keeps every default and adds a possible machined edge and mild glare.
    case MarkClass::PeenLargeDots:
        look.machinedEdge = true;
        look.glare = 1;
        break;
    case MarkClass::PeenSmallDots:
        look.sizeLo = 0.45, look.sizeHi = 0.7;
        look.contrastLo = 45, look.contrastHi = 110;
        break;
    case MarkClass::PeenGlare:
        look.sizeLo = 0.5, look.sizeHi = 0.9;
        look.contrastLo = 40, look.contrastHi = 100;
        look.surfaces[0] = Surface::Cast;
        look.glare = 2;
        look.scratchesMax = 3;
        break;
    case MarkClass::EtchedLowContrast:
        look.kind = MarkKind::Etched;
        look.sizeLo = 0.7, look.sizeHi = 0.9;
        look.pitchLo = 3, look.pitchHi = 10;
        look.contrastLo = 18, look.contrastHi = 80;
        look.surfaces[0] = Surface::Anodised;
        look.lightOnDarkShare = 0.5;
        look.scratchesMax = 1;
        break;
    case MarkClass::InkJet:
        look.kind = MarkKind::InkJet;
        look.sizeLo = 0.55, look.sizeHi = 0.95;
        look.pitchLo = 4, look.pitchHi = 10;
        look.contrastLo = 60, look.contrastHi = 140;
        look.surfaces[0] = Surface::Cardboard, look.surfaces[1] = Surface::Anodised;
        look.lightOnDarkShare = 0.1;
        break;
    }

    MarkScene scene;
    const int sizeIndex = MarkSize(rng);
    scene.text = RandomText(rng, DataCapacity(sizeIndex));
    const ModuleMatrix m = BuildAsciiSymbol(scene.text, sizeIndex).modules;
    const double pitch = Uniform(rng, look.pitchLo, look.pitchHi);
    const double degrees = Uniform(rng, 0, 360);
    // About one scene in five is mirrored.
    const bool mirror = rng() % 5 == 0;
    const bool lightOnDark = Uniform(rng, 0, 1) < look.lightOnDarkShare;
    const double contrast = Uniform(rng, look.contrastLo, look.contrastHi);
    const Surface surface = look.surfaces[rng() % 2];
    // Light marks sit on a darker ground of 50..110 and dark marks on a lighter ground of
    // 120..200. A ground of 150 with contrast 100 gives dark marks at 50.
    const float ground = static_cast<float>(lightOnDark ? Uniform(rng, 50, 110) : Uniform(rng, 120, 200));

    MarkOptions o;
    o.corners = PlaceSymbol(m, {0, 0}, pitch, degrees, mirror);
    o.kind = look.kind;
    o.markSize = Uniform(rng, look.sizeLo, look.sizeHi);
    // Etched marks use fixed, small size variation and jitter; the other kinds draw theirs.
    o.sizeVariation = look.kind == MarkKind::Etched ? 0.04 : Uniform(rng, 0.03, 0.12);
    o.jitter = look.kind == MarkKind::Etched ? 0.03 : Uniform(rng, 0, 0.12);
    o.lightDegrees = Uniform(rng, 0, 360);
    // Only dot peen marks get a lit crater wall; the other kinds get none.
    o.wallContrast = look.kind == MarkKind::DotPeen ? Uniform(rng, 0.2, 0.5) * contrast : 0;
    o.markLevel = static_cast<float>(lightOnDark ? ground + contrast : ground - contrast);
    o.seed = static_cast<std::uint32_t>(rng());

    // The margin grows with the pitch: 4 modules at pitch 8 plus 8 gives 40 pixels on every side.
    const double margin = Uniform(rng, 3, 6) * pitch + 8;
    CanvasGaps gaps{margin, margin, margin, margin};
    GreyImage canvas = CanvasAround(o.corners, gaps, ground);
    const double grain = Uniform(rng, 0, 180);
    PaintSurface(canvas, surface, ground, grain, static_cast<std::uint32_t>(rng()));
    // When the class allows an edge, it appears in half of its scenes.
    if (look.machinedEdge && rng() % 2 == 0) {
        // The part's machined edge beside the mark: beyond it another face,
        // lit differently, at 1.5 to 3 modules from the symbol.
        const double side = Uniform(rng, 1.5, 3) * pitch;
        // which picks the side: 0 left and 1 top use the smallest corner coordinate, 2 right and 3
        // bottom use the largest.
        const int which = static_cast<int>(rng() % 4);
        const float step = static_cast<float>(Uniform(rng, 40, 90) * (rng() % 2 ? 1 : -1));
        double lo = 1e18, hi = -1e18;
        for (const Point2& p : o.corners) {
            const double c = which % 2 == 0 ? p.x : p.y;
            lo = std::min(lo, c), hi = std::max(hi, c);
        }
        const double edge = which < 2 ? lo - side : hi + side;
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x) {
                // Pixels are tested at their centres, hence the + 0.5.
                const double c = which % 2 == 0 ? x + 0.5 : y + 0.5;
                if (which < 2 ? c < edge : c > edge)
                    canvas.At(x, y) += step;
            }
    }
    PaintMark(canvas, m, o);
    // Strong glare is always painted; mild glare only about one time in three.
    if (look.glare > 0 && (look.glare == 2 || rng() % 3 == 0)) {
        const Point2 centre{Uniform(rng, 0, canvas.width), Uniform(rng, 0, canvas.height)};
        const double radius = Uniform(rng, 0.1, 0.3) * std::max(canvas.width, canvas.height);
        AddGlare(canvas, centre, radius, Uniform(rng, 30, look.glare == 2 ? 90 : 50));
    }
    // Between 0 and scratchesMax scratches, each running from the top edge to the bottom edge at
    // random columns, brighter or darker.
    const int scratches = look.scratchesMax > 0 ? static_cast<int>(rng() % (look.scratchesMax + 1)) : 0;
    for (int i = 0; i < scratches; ++i) {
        const Point2 a{Uniform(rng, 0, canvas.width), 0}, b{Uniform(rng, 0, canvas.width), 1.0 * canvas.height};
        AddScratch(canvas, a, b, Uniform(rng, 0.8, 2.5), Uniform(rng, 25, 60) * (rng() % 2 ? 1 : -1));
    }
    AddLightGradient(canvas, Uniform(rng, 0, 0.3), Uniform(rng, 0, 360));
    GaussianBlur(canvas, Uniform(rng, 0.4, 0.9));
    AddGaussianNoise(canvas, Uniform(rng, 1.5, 3), static_cast<std::uint32_t>(rng()));
    scene.bytes = GreyBytes(canvas);

    const dm::SymbolAttributes& a = Attributes(sizeIndex);
    // The names are indexed by the MarkKind value, so their order has to follow that enum.
    const char* kinds[] = {"dot peen", "etched", "ink-jet"};
    // snprintf truncates a description longer than 259 characters rather than overflowing the
    // buffer.
    char text[260];
    std::snprintf(text, sizeof text, "%dx%d %s pitch %.2f turn %.0f%s%s, marks %.2f, jitter %.2f, contrast %.0f, %s%s",
                  a.rows, a.columns, kinds[static_cast<int>(look.kind)], pitch, degrees, mirror ? " mirrored" : "",
                  lightOnDark ? " light-on-dark" : "", o.markSize, o.jitter, contrast, SurfaceName(surface),
                  scratches > 0 ? ", scratched" : "");
    scene.description = text;
    return scene;
}

}  // namespace dmbench
