#pragma once

#include <cstdint>
#include <vector>

namespace dorvane::marks {

// Each pixel becomes the least (TakeMin) or greatest of the pixels within
// `half` steps of (dx, dy) on either side of it (dy 0 or more, the step at
// most a few pixels), the picture's edge repeated. `scratch` is working
// memory, reused between calls.
template <bool TakeMin>
void SpreadAlong(std::uint8_t* pixels, int width, int rows, int dx, int dy, int half, std::vector<std::uint8_t>& scratch);

// Spreads over an octagon: a square of `axial` steps each way, then the
// diamond of two diagonal segments of `diagonal` steps each way; its reach is
// axial + 2 diagonal along the axes, (axial + diagonal) * sqrt 2 along the
// diagonals, about round for diagonal = axial / sqrt 2. A square alone joins
// dots along rows of the picture only: a symbol turned by 45 degrees keeps
// its gaps.
template <bool TakeMin>
void SpreadOctagon(std::uint8_t* pixels, int width, int rows, int axial, int diagonal, std::vector<std::uint8_t>& scratch);

extern template void SpreadAlong<true>(std::uint8_t*, int, int, int, int, int, std::vector<std::uint8_t>&);
extern template void SpreadAlong<false>(std::uint8_t*, int, int, int, int, int, std::vector<std::uint8_t>&);
extern template void SpreadOctagon<true>(std::uint8_t*, int, int, int, int, std::vector<std::uint8_t>&);
extern template void SpreadOctagon<false>(std::uint8_t*, int, int, int, int, std::vector<std::uint8_t>&);

}  // namespace dorvane::marks
