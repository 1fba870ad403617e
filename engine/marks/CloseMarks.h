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
    // Before that, straight scratches of any width up to about 4 pixels that
    // run longer than a dot, each pixel of one given the level of the ground
    // around it: a scratch joined to the dots also leads the scan for the
    // timing sides astray outside the symbol. Rows of etched squares that
    // nearly touch look alike and go too: for dots only.
    bool clearScratches = false;
    // Before anything else, each pixel the mean of the (2 smoothRadius + 1)
    // square around it: noise of a few grey levels against a faint mark of
    // twenty. 0: none.
    int smoothRadius = 0;
    // Last, the ground levelled: each pixel's difference from the mean of the
    // (2 flattenRadius + 1) square around it, times `flattenGain`, about mid
    // grey. Glare and shading lie over a closed mark as much as over its
    // ground, and the joined dots of a faint or lit mark stand only a few
    // grey levels from their ground: too few for the detector to see edges
    // (it asks for 24 levels at least). 0: the closed levels as they are.
    int flattenRadius = 0;
    int flattenGain = 3;
    // Instead of the window's spreading, the dots standing out of their ring
    // by this many grey levels redrawn as whole modules of the one lattice
    // most of them share (DotLattice). 0: the spreading.
    int latticeContrast = 0;
};

// The region as it stands before the window's spreading (smoothed, lines
// taken out), kept from one pass to the next: the passes of a region differ
// mostly in their window, and taking out scratches costs more than a closing.
struct PreparedRegion {
    bool valid = false;
    CRect roi{};
    bool darkMarks = true;
    bool clearLines = false;
    bool clearScratches = false;
    int smoothRadius = 0;
    std::vector<std::uint8_t> pixels;
};

// What of the region a shaped copy holds.
struct ShapedPart {
    CRect region{};            // view coordinates
    double modulePitch = 0;    // a redrawn lattice's pitch (pixels); 0: not known
};

// The region `roi` of `view` (y upward, as a CDib counts), shaped for marks
// darker than their ground (`darkMarks`) or lighter, into `out`: the
// region's size, top row first. `scratch` is working storage; `prepared`
// (optional) keeps the region before the spreading for a next call on the
// same view. False when the region does not lie in the view or the window is
// empty, or when a lattice was asked for and the dots share none. With
// `part`, a redrawn lattice is cut to the symbol and its quiet zone (the rest
// is ground): `out` then holds part->region of the region.
bool CloseRegion(const detector::GreyView& view, const CRect& roi, const Shaping& shaping, bool darkMarks,
                 std::vector<std::uint8_t>& out, std::vector<std::uint8_t>& scratch,
                 PreparedRegion* prepared = nullptr, ShapedPart* part = nullptr);

// The ground levelled over `pixels` (width x rows, top row first) in place,
// as CloseRegion's last step does for Shaping::flattenRadius and
// flattenGain: a closed copy kept from an earlier pass levelled without
// closing it again.
void LevelGround(std::vector<std::uint8_t>& pixels, int width, int rows, int radius, int gain);

}  // namespace dorvane::marks
