// Small pieces shared by the programs that paint many random pictures from
// seeds (bench/photoclasses, tests/soak/soak_traps): random message texts,
// one symbol painted onto a canvas of its own, and the picture as the 8-bit
// top-down buffer the readers get or as a PGM file to look at.
#pragma once

#include <random>
#include <string>

#include "GreyImage.h"
#include "PhotoRenderer.h"
#include "PixelBuffer.h"

namespace dmtest {

// Letters and digits that fit `maxCodewords` ASCII codewords (at least one character).
std::string RandomText(std::mt19937& rng, int maxCodewords);

// Uniform in [lo, hi).
double Uniform(std::mt19937& rng, double lo, double hi);

// Margins of ground around a symbol's corners, in pixels, per side of the
// picture (left = smallest x, bottom = smallest y, as GreyImage counts rows).
struct CanvasGaps {
    double left = 0, bottom = 0, right = 0, top = 0;
};

// Moves the corners so that the canvas leaves these gaps around them, and
// answers the canvas filled with `ground`.
GreyImage CanvasAround(std::array<Point2, 4>& corners, const CanvasGaps& gaps, float ground);

// The picture rounded to 8 bits, top row first, rows padded to 4 bytes.
PixelBuffer GreyBytes(const GreyImage& image);

// Writes the picture (8 bits, top row first, as GreyBytes makes it) as a
// binary PGM file; false when the file cannot be written.
bool WritePgm(const PixelBuffer& bytes, const std::string& path);
bool WritePgm(const GreyImage& image, const std::string& path);

}  // namespace dmtest
