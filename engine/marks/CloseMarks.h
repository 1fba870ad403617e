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

// What is done to the region.
struct Shaping {
    CloseWindow window;
    // The marks' colour is spread and not taken back: small dots far apart
    // grow into modules of about the pitch (as ink spread shows them), where
    // a closing would leave thin lines between dot centres.
    bool growOnly = false;
    // First, lines of the marks' colour up to two pixels wide are taken out
    // (an opening with a 3 x 3 square): a dark scratch across dark dots
    // would otherwise join them all into one outline with the scratch.
    bool clearLines = false;
};

// The region `roi` of `view` (y upward, as a CDib counts), shaped for marks
// darker than their ground (`darkMarks`) or lighter, into `out`: the
// region's size, top row first. `scratch` is working storage. False when the
// region does not lie in the view or the window is empty.
bool CloseRegion(const detector::GreyView& view, const CRect& roi, const Shaping& shaping, bool darkMarks,
                 std::vector<std::uint8_t>& out, std::vector<std::uint8_t>& scratch);

}  // namespace dorvane::marks
