#include "CloseMarks.h"

#include <algorithm>
#include <cstring>

namespace dorvane::marks {

namespace {

// to[x] becomes the least (greatest) of itself and from[x + shift], the row's
// end repeated beyond it; the middle stretch is one elementwise loop, which
// the compiler turns into vector instructions.
template <bool TakeMin>
void PickShifted(std::uint8_t* __restrict to, const std::uint8_t* __restrict from, int width, int shift)
{
    auto pick = [](std::uint8_t a, std::uint8_t b) { return TakeMin ? std::min(a, b) : std::max(a, b); };
    const int lo = std::clamp(-shift, 0, width), hi = std::clamp(width - shift, lo, width);
    for (int x = 0; x < lo; ++x)
        to[x] = pick(to[x], from[0]);
    for (int x = lo; x < hi; ++x)
        to[x] = pick(to[x], from[x + shift]);
    for (int x = hi; x < width; ++x)
        to[x] = pick(to[x], from[width - 1]);
}

// Each pixel becomes the least (greatest) of the pixels within `half` steps
// of (dx, dy) on either side of it (dy 0 or 1), the picture's edge repeated.
template <bool TakeMin>
void SpreadAlong(std::uint8_t* pixels, int width, int rows, int dx, int dy, int half, std::vector<std::uint8_t>& scratch)
{
    if (half < 1)
        return;
    const size_t w = static_cast<size_t>(width), size = w * static_cast<size_t>(rows);
    scratch.resize(size);
    std::memcpy(scratch.data(), pixels, size);
    for (int y = 0; y < rows; ++y) {
        std::uint8_t* to = pixels + static_cast<size_t>(y) * w;
        for (int t = -half; t <= half; ++t) {
            if (t == 0)
                continue;
            const int from = std::clamp(y + t * dy, 0, rows - 1);
            PickShifted<TakeMin>(to, scratch.data() + static_cast<size_t>(from) * w, width, t * dx);
        }
    }
}

// Spreads over an octagon: a square of `axial` steps each way, then the
// diamond of two diagonal segments of `diagonal` steps each way; its reach is
// axial + 2 diagonal along the axes, (axial + diagonal) * sqrt 2 along the
// diagonals, about round for diagonal = axial / sqrt 2. A square alone joins
// dots along rows of the picture only: a symbol turned by 45 degrees keeps
// its gaps.
template <bool TakeMin>
void SpreadOctagon(std::uint8_t* pixels, int width, int rows, int axial, int diagonal, std::vector<std::uint8_t>& scratch)
{
    SpreadAlong<TakeMin>(pixels, width, rows, 1, 0, axial, scratch);
    SpreadAlong<TakeMin>(pixels, width, rows, 0, 1, axial, scratch);
    SpreadAlong<TakeMin>(pixels, width, rows, 1, 1, diagonal, scratch);
    SpreadAlong<TakeMin>(pixels, width, rows, -1, 1, diagonal, scratch);
}

}  // namespace

bool CloseRegion(const detector::GreyView& view, const CRect& roi, const Shaping& shaping, bool darkMarks,
                 std::vector<std::uint8_t>& out, std::vector<std::uint8_t>& scratch)
{
    const int w = roi.right - roi.left, h = roi.bottom - roi.top;
    if (w < 1 || h < 1 || !view.pixels || roi.left < 0 || roi.top < 0 || roi.right > view.width ||
        roi.bottom > view.height || shaping.window.axial < 1 || shaping.window.diagonal < 0)
        return false;
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int row = 0; row < h; ++row) {
        // Row `row` from the top of the region is y-up roi.bottom - 1 - row.
        const std::uint8_t* from =
            view.pixels + static_cast<std::ptrdiff_t>(view.height - roi.bottom + row) * view.pitch + roi.left;
        std::memcpy(&out[static_cast<size_t>(row) * static_cast<size_t>(w)], from, static_cast<size_t>(w));
    }
    // Spreads the marks' colour (ink) or the ground's over the window.
    auto spread = [&](bool ink, const CloseWindow& window) {
        if (ink == darkMarks)
            SpreadOctagon<true>(out.data(), w, h, window.axial, window.diagonal, scratch);
        else
            SpreadOctagon<false>(out.data(), w, h, window.axial, window.diagonal, scratch);
    };
    if (shaping.clearLines) {
        spread(false, {1, 0});
        spread(true, {1, 0});
    }
    spread(true, shaping.window);
    if (!shaping.growOnly)
        spread(false, shaping.window);
    return true;
}

}  // namespace dorvane::marks
