// The modules of a part mark read on the picture itself, once the closed copy
// has shown where the symbol lies: the closing that joined the dots also
// spread glare, texture and scratches, and moved the edges the detector's
// samples lean on. Each module is read at its dot's middle, where a dot is
// darkest (lightest) whichever way it was peened off its place: the most
// inky few of a small lattice of samples around the module's centre. Each
// data region splits its modules halfway between the ink and the ground of
// its own frame, each fitted as a plane over the region, so that light
// falling off across the mark moves the threshold with it.
#pragma once

#include <vector>

#include "../detector/Detector.h"
#include "../detector/GreyView.h"

namespace dorvane::marks {

// The grid of `symbol` (corners in the view's coordinates less `origin`)
// sampled on `view`, ink darker (`darkMarks`) or lighter than the ground.
// False when the frame does not show ink and ground apart.
bool SampleMarkGrid(const detector::GreyView& view, const detector::LocatedSymbol& symbol, detector::PointF origin,
                    bool darkMarks, detector::ModuleGrid& grid, std::vector<float>& greys);

}  // namespace dorvane::marks
