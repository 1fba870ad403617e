// From an outline to a symbol's frame: which corner is the finder's vertex,
// which way the symbol reads, its size, and the corners refined on the
// modules every symbol shows.
#pragma once

#include <array>

#include "CurvedFrame.h"
#include "FitQuad.h"
#include "Geometry.h"
#include "PreparedImage.h"
#include "SizeCatalogue.h"

namespace dorvane::detector {

struct SymbolFit {
    // 0 the far end of the solid column, 1 the vertex, 2 the far end of the
    // solid row, 3 the corner between the timing sides; local pixel coordinates.
    std::array<PointF, 4> corners;
    int slot = -1;
    double timingMatch = 0;    // share of timing modules seen as expected
    // Modules spaced unevenly along the timing sides (a stretched or bent
    // print): the centre of every column along the timing row and of every
    // row along the timing column, in module units of the frame's map, as
    // the timing pattern's own transitions place them.
    bool warped = false;
    std::array<float, 144> columnCentres;   // filled only for a warped fit
    std::array<float, 144> rowCentres;
    // The frame's sides are curves (a bent outline): the centres above are
    // in module units of `curve`, not of the corners' projective map.
    bool curved = false;
    CurvedFrame curve;
};

// A timing match this good leaves no doubt which corner is the finder's
// (nor that the frame is straight).
constexpr double kSureTimingMatch = 0.97;

// The two best frames of distinct sizes, best first; answers how many there are.
// `secondLook`: where no frame fits, look for the timing sides once more
// leaning outwards (a symbol seen strongly aslant). A picture where a symbol
// was found already does not pay for it: there the outlines that fit no size
// are mostly the ground around the symbols found, seen in the other polarity.
int MatchSize(const PreparedImage& image, const BorderQuad& quad, bool darkInk, const SizeCatalogue& sizes,
              double minModule, std::array<SymbolFit, 2>& fits, bool secondLook = true);

// A whole number of regions of a symbol: the part one map covers.
struct ModuleRect {
    int row = 0;        // first module row and column within the symbol
    int column = 0;
    int rows = 0;
    int columns = 0;
};

// Ink and ground levels of the fixed modules of a part, as ink strength
// (high = ink, whichever the polarity).
struct FrameLevels {
    double ink = 0;
    double ground = 0;
    int samples = 0;
    double Contrast() const { return ink - ground; }
};

// Samples the fixed modules of `part` through the map of its corners (frame order).
FrameLevels MeasureFrame(const PreparedImage& image, const std::array<PointF, 4>& corners, const ModuleRect& part,
                         const SizeEntry& size, bool darkInk);

// Moves the corners of `part` in shrinking steps while the contrast of its
// fixed modules grows. `pitch` is the module size in pixels.
void RefineCorners(const PreparedImage& image, const ModuleRect& part, const SizeEntry& size, bool darkInk,
                   double pitch, std::array<PointF, 4>& corners);

// Ink strength of a grey level for the polarity.
inline double Inkness(double grey, bool darkInk)
{
    return darkInk ? 255.0 - grey : grey;
}

}  // namespace dorvane::detector
