// The picture the photo detector reads, prepared by the driver: the region
// it covers, a grey copy of views it cannot read in place, and the enlarged
// copy for modules of about one pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "../common/RegionPixels.h"
#include "../detector/GreyView.h"
#include "../interface/CDib.h"

namespace dm::reader {

// The enlarged copy's scale.
constexpr int kEnlarge = 3;

// The part of the view the detector reads: the region of interest, with the
// view's last column and row where the region reaches them.
CRect PhotoRegion(const CDib& image);

// The view's region `roi` as an 8-bit grey picture of the view's size, top
// row first (other pixels light). False for an empty view or region.
bool GreyCopy(const CDib& image, const CRect& roi, std::vector<std::uint8_t>& out);

// The region `roi` of a grey picture, enlarged kEnlarge times by bilinear
// interpolation into `out` (top row first). False when the region does not
// lie in the picture or is thinner than two pixels.
bool Enlarge(const dorvane::detector::GreyView& view, const CRect& roi, std::vector<std::uint8_t>& out);

}  // namespace dm::reader
