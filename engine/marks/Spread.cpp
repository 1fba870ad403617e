#include "Spread.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace dorvane::marks {

namespace {

template <bool TakeMin>
std::uint8_t Pick(std::uint8_t a, std::uint8_t b)
{
    return TakeMin ? std::min(a, b) : std::max(a, b);
}

// to[x] becomes the least (greatest) of itself and from[x + shift], the row's
// end repeated beyond it; the middle stretch is one elementwise loop, which
// the compiler turns into vector instructions.
template <bool TakeMin>
void PickShifted(std::uint8_t* __restrict to, const std::uint8_t* __restrict from, int width, int shift)
{
    const int lo = std::clamp(-shift, 0, width), hi = std::clamp(width - shift, lo, width);
    for (int x = 0; x < lo; ++x)
        to[x] = Pick<TakeMin>(to[x], from[0]);
    for (int x = lo; x < hi; ++x)
        to[x] = Pick<TakeMin>(to[x], from[x + shift]);
    for (int x = hi; x < width; ++x)
        to[x] = Pick<TakeMin>(to[x], from[width - 1]);
}

// to[x] = the pick of a[x] and b[x], for `count` pixels (one vector loop).
template <bool TakeMin>
void PickPair(std::uint8_t* __restrict to, const std::uint8_t* __restrict a, const std::uint8_t* __restrict b,
              std::ptrdiff_t count)
{
    for (std::ptrdiff_t x = 0; x < count; ++x)
        to[x] = Pick<TakeMin>(a[x], b[x]);
}

}  // namespace

template <bool TakeMin>
void SpreadAlong(std::uint8_t* pixels, int width, int rows, int dx, int dy, int half, std::vector<std::uint8_t>& scratch)
{
    if (half < 1 || width < 1 || rows < 1)
        return;
    const size_t w = static_cast<size_t>(width);
    if (half <= 2) {
        // Up to four shifted rows each, read while they are in the cache:
        // faster than the passes over the whole picture below.
        scratch.resize(w * static_cast<size_t>(rows));
        std::memcpy(scratch.data(), pixels, scratch.size());
        for (int y = 0; y < rows; ++y)
            for (int t = -half; t <= half; ++t) {
                if (t == 0)
                    continue;
                const int from = std::clamp(y + t * dy, 0, rows - 1);
                PickShifted<TakeMin>(pixels + static_cast<size_t>(y) * w, scratch.data() + static_cast<size_t>(from) * w,
                                     width, t * dx);
            }
        return;
    }
    // The segment's 2 half + 1 points as two overlapping runs of a power of
    // two, each the extreme of two runs half as long, and so on: a few
    // passes over the picture where one per point would take 2 half. On a
    // copy with the edge repeated `half` steps beyond it, every run lies
    // within the copy, and an extreme over repeated pixels is the extreme
    // over the picture's edge: the same value as point by point.
    const int padX = half * std::abs(dx), padY = half * dy;
    const int pw = width + 2 * padX, ph = rows + 2 * padY;
    const size_t pitch = static_cast<size_t>(pw), plane = pitch * static_cast<size_t>(ph);
    scratch.resize(2 * plane);
    std::uint8_t* runs = scratch.data();
    std::uint8_t* next = runs + plane;
    for (int y = 0; y < ph; ++y) {
        const std::uint8_t* from = pixels + static_cast<size_t>(std::clamp(y - padY, 0, rows - 1)) * w;
        std::uint8_t* to = runs + static_cast<size_t>(y) * pitch;
        std::memset(to, from[0], static_cast<size_t>(padX));
        std::memcpy(to + padX, from, w);
        std::memset(to + padX + width, from[width - 1], static_cast<size_t>(padX));
    }
    // After a pass, runs(x, y) is the extreme of the `span` points from
    // (x, y) on along (dx, dy), wherever they all lie within the copy (only
    // such runs are read later). The copy's rows taken as one line, a step
    // is a fixed distance along it: one loop per pass, whose values for
    // points whose run leaves the copy (across its side) are never read.
    const int length = 2 * half + 1;
    int span = 1;
    for (; 2 * span <= length; span *= 2) {
        const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(span) * (dy * pw + dx);
        const std::ptrdiff_t lo = std::max<std::ptrdiff_t>(0, -shift);
        const std::ptrdiff_t hi = static_cast<std::ptrdiff_t>(plane) - std::max<std::ptrdiff_t>(0, shift);
        if (hi > lo)
            PickPair<TakeMin>(next + lo, runs + lo, runs + lo + shift, hi - lo);
        std::swap(runs, next);
    }
    // The segment of pixel (x, y) starts at copy point (x + padX - half dx,
    // y): its first run there, its second `length - span` steps on.
    const int rest = length - span;
    const std::ptrdiff_t first = padX - half * dx;
    const std::ptrdiff_t second = first + static_cast<std::ptrdiff_t>(rest) * dy * pw + rest * dx;
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* start = runs + static_cast<size_t>(y) * pitch;
        PickPair<TakeMin>(pixels + static_cast<size_t>(y) * w, start + first, start + second, width);
    }
}

template <bool TakeMin>
void SpreadOctagon(std::uint8_t* pixels, int width, int rows, int axial, int diagonal, std::vector<std::uint8_t>& scratch)
{
    SpreadAlong<TakeMin>(pixels, width, rows, 1, 0, axial, scratch);
    SpreadAlong<TakeMin>(pixels, width, rows, 0, 1, axial, scratch);
    SpreadAlong<TakeMin>(pixels, width, rows, 1, 1, diagonal, scratch);
    SpreadAlong<TakeMin>(pixels, width, rows, -1, 1, diagonal, scratch);
}

template void SpreadAlong<true>(std::uint8_t*, int, int, int, int, int, std::vector<std::uint8_t>&);
template void SpreadAlong<false>(std::uint8_t*, int, int, int, int, int, std::vector<std::uint8_t>&);
template void SpreadOctagon<true>(std::uint8_t*, int, int, int, int, std::vector<std::uint8_t>&);
template void SpreadOctagon<false>(std::uint8_t*, int, int, int, int, std::vector<std::uint8_t>&);

}  // namespace dorvane::marks
