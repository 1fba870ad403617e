// Direct part marks as a camera sees them: a symbol peened as round pits into
// metal, etched as square modules with gaps between them, or dotted by an
// ink-jet head onto cardboard or plastic, on a textured surface (brushed,
// blasted, cast, anodised, cardboard), with glare, scratches across the mark
// and a light gradient. A dark module of the symbol is a separate mark of its
// own: nothing joins neighbouring modules into one outline.
#pragma once

#include <array>
#include <cstdint>

#include "GreyImage.h"
#include "Homography.h"
#include "ModuleMatrix.h"

namespace dmtest {

enum class MarkKind {
    DotPeen,   // round pits: a floor, a wall lit by the light and a wall in its shadow
    Etched,    // square modules smaller than the pitch, a low contrast
    InkJet,    // round ink dots with a soft rim, touching or not
};

enum class Surface { Brushed, Blasted, Cast, Anodised, Cardboard };

struct MarkOptions {
    // Where corners 0..3 go (as PaintOptions names them), image coordinates.
    std::array<Point2, 4> corners;
    MarkKind kind = MarkKind::DotPeen;
    // Diameter of a dot (or side of an etched square) as a share of the pitch.
    double markSize = 0.8;
    // Each dot's diameter varies by up to this share of itself (uniform).
    double sizeVariation = 0.1;
    // Each dot's centre moves by up to this share of a module along each axis.
    double jitter = 0.1;
    // Dot peen: where the light comes from, degrees counterclockwise from the
    // x axis, and how strongly the walls show it (grey levels).
    double lightDegrees = 45;
    double wallContrast = 40;
    // The mark's grey level (a dot's floor, an etched square, the ink); the
    // ground comes from the surface under it. Darker or lighter than the ground.
    float markLevel = 60;
    std::uint32_t seed = 1;
    int supersample = 3;
};

// Fills the canvas with a surface of mean grey `level` and the texture of its
// kind (brushed streaks along `degrees`, blasted grain, cast blotches and
// pores, anodised fine grain, cardboard fibres and flutes).
void PaintSurface(GreyImage& canvas, Surface surface, float level, double degrees, std::uint32_t seed);

// Paints the symbol's dark modules as marks of their kind; its light modules
// and quiet zone stay the surface. Answers the mapping from the symbol's frame
// (u columns, v rows) to the image.
Homography PaintMark(GreyImage& canvas, const ModuleMatrix& modules, const MarkOptions& options);

// A bright patch of light (a Gaussian of `radius` pixels, `strength` grey
// levels at its middle) centred at `centre`, clipped at white later.
void AddGlare(GreyImage& canvas, Point2 centre, double radius, double strength);

// A straight scratch from a to b, `width` pixels wide, `delta` grey levels
// brighter (or darker, negative) than what it crosses.
void AddScratch(GreyImage& canvas, Point2 a, Point2 b, double width, double delta);

// Light falling off across the picture: every pixel scaled from 1 - depth at
// one side to 1 at the other, along `degrees`.
void AddLightGradient(GreyImage& canvas, double depth, double degrees);

}  // namespace dmtest
