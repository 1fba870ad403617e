// Where a picture shows many small round marks of one colour close together,
// as the dots of a peened, etched or ink-jet mark: a look at the picture at
// half its size, cheap enough for every picture in which the photo detector
// found nothing (a pass over the half-size picture, most pixels ruled out by
// one comparison). Flat ground, edges and the blocks of a busy picture show
// few dots; a dotted symbol shows one at nearly every dark module.
#pragma once

#include <cstdint>
#include <vector>

#include "../detector/GreyView.h"
#include "../interface/CDib.h"

namespace dorvane::marks {

struct DotCluster {
    CRect region;          // the view's coordinates (y upward), the dots and a margin
    int radius = 1;        // the ring (half-size pixels) the dots stood out of: 1 small, 3 large
    bool darkMarks = true;
    int dots = 0;
};

struct SurveyWork {
    std::vector<std::uint8_t> half;
    std::vector<std::uint16_t> counts;   // dots per tile, per radius and colour
    std::vector<std::uint8_t> lowest;    // per column of a row of tiles, the least and greatest grey
    std::vector<std::uint8_t> highest;
    int busyTiles = 0;                   // tiles whose grey levels span more than kBusyRange
    int tiles = 0;
    int width = 0, height = 0;           // the half-size picture's (0: the region was too small)
    CRect roi{0, 0, 0, 0};               // the region it halves
};

// A tile of the half-size picture spanning more grey levels than this holds
// an edge that no faint mark makes (etched squares of up to 80 levels keep
// less at half size on any surface): the blocks and edges of a busy scene.
constexpr int kBusyRange = 96;

// The clusters of dots in the region `roi` of the view, most dots first.
void SurveyDots(const detector::GreyView& view, const CRect& roi, SurveyWork& work, std::vector<DotCluster>& out);

// Whether the last survey saw nothing stand out strongly: fewer than a sixth
// of its tiles busy. Only there can a faint mark hide whose modules no dot
// survey sees (etched squares that nearly touch show no ring of ground around
// them): such marks have been read only in pictures with at most 8 % of the
// tiles busy, while a printed symbol the detector could not read, bent or
// seen at an angle, makes a sixth of the tiles and more busy. Only there is a
// look over the whole picture cheap enough: a busy scene without a symbol
// would pay for it on every read.
bool FaintPicture(const SurveyWork& work);

}  // namespace dorvane::marks
