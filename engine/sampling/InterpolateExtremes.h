// Fills the low-contrast cells of a local minimum and maximum grid from the
// cells with contrast in the same row of the current view.
#pragma once

class C2DArray;

namespace dm::sampling {

// Cells whose RANGE is above the grid's 90/10 midpoint are anchors; the cells
// between and after them are interpolated linearly, and averaged with what
// they already hold when that is nonzero.
void InterpolateExtremes(C2DArray& minimum, C2DArray& maximum, const C2DArray& range);

}  // namespace dm::sampling
