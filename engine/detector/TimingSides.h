// The two sides of a symbol opposite its finder. Their border is broken up
// (light timing modules, and light data modules behind them open the outline
// deep into the symbol), so they are not taken from the traced outline but
// found by scanning in from outside along each side from the finder's ends:
// the first ink met marks the symbol's edge wherever a dark timing module
// lies, and a line through those points, dropping the ones that fell into a
// gap, is the side.
#pragma once

#include <array>

#include "Geometry.h"
#include "PreparedImage.h"
#include "TraceBorder.h"

namespace dorvane::detector {

// frame: 0 the far end of the solid column, 1 the vertex, 2 the far end of the
// solid row; sets 3 where the two timing sides meet. False when a side shows
// too few edge points. Each side is looked for from a little outside a line
// from the finder's end along the finder's far side; `lean` (pixels per pixel
// along) widens that towards the far end, for a side that leans outwards
// under strong perspective.
bool FindTimingSides(const PreparedImage& image, bool darkInk, std::array<PointF, 4>& frame, double lean = 0);

// How many modules a timing side shows from `from` to `to`: the ink and
// ground runs of a profile just inside the side (`inward` a unit vector
// into the symbol), specks of less than half a pixel left out. A rough
// count that tells which sizes to try first.
int CountTimingModules(const PreparedImage& image, bool darkInk, PointF from, PointF to, PointF inward);

// The ink and ground runs among `steps` points, position(k) the k-th; a
// run of a single point is a speck and left out.
template <typename Position>
int CountRuns(const PreparedImage& image, bool darkInk, int steps, Position&& position)
{
    bool ink = InkAt(image, position(0), darkInk);
    int runs = 1;
    int changed = 0;   // samples in a row that differ from the run
    for (int k = 1; k < steps; ++k) {
        if (InkAt(image, position(k), darkInk) == ink) {
            changed = 0;
        } else if (++changed == 2) {
            ink = !ink;
            ++runs;
            changed = 0;
        }
    }
    return runs;
}

}  // namespace dorvane::detector
