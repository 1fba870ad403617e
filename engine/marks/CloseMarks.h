// Joins the separate dots of a part mark into the solid shapes an outline
// tracer can follow: a grey-level closing (the marks' colour spread over a
// window, then the ground's colour spread back), so that gaps between
// neighbouring dots narrower than the window fill with the dots' colour while
// light modules, wider than the window, keep theirs.
#pragma once

#include <cstdint>
#include <vector>

#include "../detector/GreyView.h"
#include "../interface/CDib.h"

namespace dorvane::marks {

// The closing's window: an octagon reaching axial + 2 diagonal pixels along
// the axes and (axial + diagonal) * sqrt 2 along the diagonals.
struct CloseWindow {
    int axial = 1;
    int diagonal = 0;
};

// The region `roi` of `view` (y upward, as a CDib counts), closed with the
// window for marks darker than their ground (`darkMarks`) or lighter, into
// `out`: the region's size, top row first. `scratch` is working storage.
// False when the region does not lie in the view or the window is empty.
// With `growOnly` the marks' colour is spread and not taken back: small dots
// far apart grow into modules of about the pitch (as ink spread shows them),
// where a closing would leave thin lines between dot centres.
bool CloseRegion(const detector::GreyView& view, const CRect& roi, const CloseWindow& window, bool darkMarks,
                 bool growOnly, std::vector<std::uint8_t>& out, std::vector<std::uint8_t>& scratch);

}  // namespace dorvane::marks
