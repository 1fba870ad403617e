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
};

// The clusters of dots in the region `roi` of the view, most dots first.
void SurveyDots(const detector::GreyView& view, const CRect& roi, SurveyWork& work, std::vector<DotCluster>& out);

}  // namespace dorvane::marks
