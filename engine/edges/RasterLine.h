// Integer raster of a straight line from (0, 0) to (dx, dy).
#pragma once

#include <vector>

namespace dm::edges {

// Writes n = max(|dx|, |dy|) + 1 offset pairs, from (0, 0) to (dx, dy), into
// xs and ys, which have room for capacity ints each. Answers n, or -1 when an
// array is missing or too small (nothing is written then).
int RasterLine(int dx, int dy, int* xs, int* ys, int capacity);

// The same into two growable arrays, which are resized to n (their storage
// is kept when it is large enough). Answers n, or 0 when memory runs out;
// both arrays are then empty.
int RasterLine(int dx, int dy, std::vector<int>& xs, std::vector<int>& ys);

}  // namespace dm::edges
