// What the detector tests share: running the detector on a grey picture and
// comparing a located symbol with the symbol that was drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "detector/Detector.h"
#include "support/GreyImage.h"
#include "support/Homography.h"
#include "support/ModuleMatrix.h"
#include "support/PixelBuffer.h"

namespace dettest {

// Modules that differ between the grid and the matrix; every module when the
// sizes differ.
int ModuleErrors(const dorvane::detector::ModuleGrid& grid, const dmtest::ModuleMatrix& matrix);

// Fewest module errors of the symbol's primary grid and, for a symbol located
// unrefined, of its refined primary grid.
int PrimaryErrors(dorvane::detector::DetectorWork& work, const dorvane::detector::LocatedSymbol& symbol,
                  const dmtest::ModuleMatrix& matrix);
// Fewest module errors over every grid offered: the primary ones and their
// alternatives of the same size.
int BestErrors(dorvane::detector::DetectorWork& work, const dorvane::detector::LocatedSymbol& symbol,
               const dmtest::ModuleMatrix& matrix);

// The located symbol whose centre lies nearest `centre`, or null when none lies
// within `reach` pixels.
const dorvane::detector::LocatedSymbol* Nearest(const dorvane::detector::DetectorWork& work, dmtest::Point2 centre,
                                                double reach);

// Packs the picture as 8 bits and runs the detector on it.
struct GreyRun {
    dmtest::PixelBuffer pixels;
    CDib dib;
    dorvane::detector::DetectorWork work;
    dorvane::detector::DetectorOutcome outcome;

    GreyRun(const dmtest::GreyImage& image, const dorvane::detector::DetectorOptions& options);
};

// A module matrix with the finder and alignment frames of the given geometry
// and pseudo-random data modules (for sizes the symbol builder does not make).
dmtest::ModuleMatrix FramedRandomSymbol(int rows, int columns, int regionRows, int regionColumns,
                                        std::uint32_t seed);

// Blocks of random size and grey level with sharp edges: a busy picture without a symbol.
dmtest::GreyImage BusyTexture(int width, int height, std::uint32_t seed);

}  // namespace dettest
