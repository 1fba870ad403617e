#include "CloseMarks.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "DotLattice.h"
#include "Spread.h"

namespace dorvane::marks {

namespace {

// The mean of the (2 radius + 1) square around each pixel, the picture's edge
// repeated, into `means`: running sums along the rows (16 bits hold the sum
// of 255 pixels), then down the columns of those sums.
void BoxMeans(const std::uint8_t* pixels, int width, int rows, int radius, std::vector<std::uint8_t>& means,
              std::vector<std::uint16_t>& across, std::vector<std::uint32_t>& down)
{
    const size_t w = static_cast<size_t>(width);
    across.resize(w * static_cast<size_t>(rows));
    means.resize(w * static_cast<size_t>(rows));
    // Each row with its ends repeated `radius` pixels beyond them (and one
    // more on the right, read but not counted), so that the running sum
    // needs no bounds.
    const size_t r = static_cast<size_t>(radius);
    std::vector<std::uint8_t> padded(w + 2 * r + 1);
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* p = pixels + static_cast<size_t>(y) * w;
        std::fill(padded.begin(), padded.begin() + static_cast<std::ptrdiff_t>(r), p[0]);
        std::memcpy(padded.data() + r, p, w);
        std::fill(padded.begin() + static_cast<std::ptrdiff_t>(r + w), padded.end(), p[w - 1]);
        std::uint16_t* to = across.data() + static_cast<size_t>(y) * w;
        unsigned sum = 0;
        for (size_t t = 0; t <= 2 * r; ++t)
            sum += padded[t];
        for (size_t x = 0; x < w; ++x) {
            to[x] = static_cast<std::uint16_t>(sum);
            sum += padded[x + 2 * r + 1];
            sum -= padded[x];
        }
    }
    const unsigned side = 2 * static_cast<unsigned>(radius) + 1, area = side * side;
    // The rounded mean without a division per pixel: n / area is
    // (n * reciprocal) >> shift, exact while n * area stays below
    // 2^shift (n is at most 255.5 area), the reciprocal in 32 bits so that
    // the product is one the processor widens four at a time.
    int shift = 0;
    while (shift < 63 && (std::uint64_t{1} << shift) <= 256ull * area * area)
        ++shift;
    const std::uint32_t reciprocal = static_cast<std::uint32_t>((std::uint64_t{1} << shift) / area + 1);
    down.assign(w, 0);
    for (int t = -radius; t <= radius; ++t) {
        const std::uint16_t* r = across.data() + static_cast<size_t>(std::clamp(t, 0, rows - 1)) * w;
        for (size_t x = 0; x < w; ++x)
            down[x] += r[x];
    }
    for (int y = 0; y < rows; ++y) {
        std::uint8_t* to = means.data() + static_cast<size_t>(y) * w;
        size_t x = 0;
#if defined(__SSE2__)
        // Sixteen at a time: the products of the even and of the odd 32-bit
        // lanes in 64 bits, shifted, joined and packed to bytes (a mean is
        // at most 255).
        const __m128i half = _mm_set1_epi32(static_cast<int>(area / 2));
        const __m128i factor = _mm_set1_epi32(static_cast<int>(reciprocal));
        const __m128i count = _mm_cvtsi32_si128(shift);
        auto fourMeans = [&](size_t at) {
            const __m128i n = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(down.data() + at)), half);
            const __m128i even = _mm_srl_epi64(_mm_mul_epu32(n, factor), count);
            const __m128i odd = _mm_srl_epi64(_mm_mul_epu32(_mm_srli_epi64(n, 32), factor), count);
            return _mm_or_si128(even, _mm_slli_epi64(odd, 32));
        };
        for (; x + 16 <= w; x += 16) {
            const __m128i low = _mm_packs_epi32(fourMeans(x), fourMeans(x + 4));
            const __m128i high = _mm_packs_epi32(fourMeans(x + 8), fourMeans(x + 12));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_packus_epi16(low, high));
        }
#endif
        for (; x < w; ++x)
            to[x] = static_cast<std::uint8_t>((std::uint64_t{down[x] + area / 2} * reciprocal) >> shift);
        const std::uint16_t* in = across.data() + static_cast<size_t>(std::min(y + radius + 1, rows - 1)) * w;
        const std::uint16_t* out = across.data() + static_cast<size_t>(std::max(y - radius, 0)) * w;
        for (size_t x = 0; x < w; ++x)
            down[x] = down[x] + in[x] - out[x];
    }
}

// Scratches across the mark taken out: a pixel lies on a line of the ink's
// colour where a closing along one of sixteen directions,
// over a segment longer than a dot, keeps it inky: a dot, shorter than the
// segment every way, closes into its ground, a straight scratch along one of
// the directions does not. Such pixels take the ground's level around them
// (the ground's colour spread over a few pixels, wider than a scratch); the
// dots a scratch crosses go with it, for the error correction to restore.
// A scratch stands out of its ground by more than this (noise and the grain
// of the surface by less).
constexpr int kScratchDepth = 12;

template <bool InkIsMin>
void ClearScratches(std::uint8_t* pixels, int width, int rows, std::vector<std::uint8_t>& scratch)
{
    struct Direction {
        int dx, dy, half;
    };
    // Sixteen directions, at most 7 degrees from any line, each a segment of
    // 14 to 20 pixels (its steps 1 to 5 pixels apart): longer than the dots
    // of most marks, short enough that a line 3 pixels wide holds one.
    static constexpr Direction kDirections[16] = {
        {1, 0, 7},  {0, 1, 7},  {1, 1, 5},  {-1, 1, 5}, {2, 1, 3},  {-2, 1, 3},  {1, 2, 3},  {-1, 2, 3},
        {4, 1, 2},  {-4, 1, 2}, {1, 4, 2},  {-1, 4, 2}, {4, 3, 2},  {-4, 3, 2},  {3, 4, 2},  {-3, 4, 2}};
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(rows);
    auto inkier = [](std::uint8_t a, std::uint8_t b) { return InkIsMin ? std::min(a, b) : std::max(a, b); };
    std::vector<std::uint8_t> lines(size, InkIsMin ? 255 : 0), along(size), ground(pixels, pixels + size);
    for (const Direction& d : kDirections) {
        std::memcpy(along.data(), pixels, size);
        SpreadAlong<!InkIsMin>(along.data(), width, rows, d.dx, d.dy, d.half, scratch);
        SpreadAlong<InkIsMin>(along.data(), width, rows, d.dx, d.dy, d.half, scratch);
        for (size_t i = 0; i < size; ++i)
            lines[i] = inkier(lines[i], along[i]);
    }
    SpreadOctagon<!InkIsMin>(ground.data(), width, rows, 1, 1, scratch);
    for (size_t i = 0; i < size; ++i) {
        // How far the pixel stands from its ground, and how much of that a
        // closing along some line leaves.
        const int depth = InkIsMin ? ground[i] - pixels[i] : pixels[i] - ground[i];
        const int kept = InkIsMin ? ground[i] - lines[i] : lines[i] - ground[i];
        if (depth > kScratchDepth && 2 * kept > depth)
            pixels[i] = ground[i];
    }
}

}  // namespace

void LevelGround(std::vector<std::uint8_t>& pixels, int width, int rows, int radius, int gain)
{
    if (width < 1 || rows < 1 || radius < 1 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(rows))
        return;
    std::vector<std::uint8_t> means;
    std::vector<std::uint16_t> across;
    std::vector<std::uint32_t> down;
    BoxMeans(pixels.data(), width, rows, std::min(radius, 127), means, across, down);
    // Through pointers that do not alias, so that the loop is vectorised.
    std::uint8_t* __restrict to = pixels.data();
    const std::uint8_t* __restrict mean = means.data();
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(rows);
    for (size_t i = 0; i < n; ++i)
        to[i] = static_cast<std::uint8_t>(std::clamp(128 + gain * (to[i] - mean[i]), 0, 255));
}

bool CloseRegion(const detector::GreyView& view, const CRect& roi, const Shaping& shaping, bool darkMarks,
                 std::vector<std::uint8_t>& out, std::vector<std::uint8_t>& scratch, PreparedRegion* prepared,
                 ShapedPart* part)
{
    const int w = roi.right - roi.left, h = roi.bottom - roi.top;
    if (w < 1 || h < 1 || !view.pixels || roi.left < 0 || roi.top < 0 || roi.right > view.width ||
        roi.bottom > view.height || shaping.window.axial < 1 || shaping.window.diagonal < 0)
        return false;
    std::vector<std::uint8_t> means;
    std::vector<std::uint16_t> across;
    std::vector<std::uint32_t> down;
    // Spreads the marks' colour (ink) or the ground's over the window.
    auto spread = [&](bool ink, const CloseWindow& window) {
        if (ink == darkMarks)
            SpreadOctagon<true>(out.data(), w, h, window.axial, window.diagonal, scratch);
        else
            SpreadOctagon<false>(out.data(), w, h, window.axial, window.diagonal, scratch);
    };
    const bool cached = prepared && prepared->valid && prepared->roi.left == roi.left &&
                        prepared->roi.top == roi.top && prepared->roi.right == roi.right &&
                        prepared->roi.bottom == roi.bottom && prepared->darkMarks == darkMarks &&
                        prepared->clearLines == shaping.clearLines &&
                        prepared->clearScratches == shaping.clearScratches && prepared->smoothRadius == shaping.smoothRadius;
    if (cached) {
        out = prepared->pixels;
    } else {
        out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int row = 0; row < h; ++row) {
            // Row `row` from the top of the region is y-up roi.bottom - 1 - row.
            const std::uint8_t* from =
                view.pixels + static_cast<std::ptrdiff_t>(view.height - roi.bottom + row) * view.pitch + roi.left;
            std::memcpy(&out[static_cast<size_t>(row) * static_cast<size_t>(w)], from, static_cast<size_t>(w));
        }
        if (shaping.smoothRadius > 0) {
            BoxMeans(out.data(), w, h, std::min(shaping.smoothRadius, 127), means, across, down);
            out.swap(means);
        }
        if (shaping.clearScratches) {
            if (darkMarks)
                ClearScratches<true>(out.data(), w, h, scratch);
            else
                ClearScratches<false>(out.data(), w, h, scratch);
        }
        if (shaping.clearLines) {
            spread(false, {1, 0});
            spread(true, {1, 0});
        }
        if (prepared) {
            prepared->roi = roi;
            prepared->darkMarks = darkMarks;
            prepared->clearLines = shaping.clearLines;
            prepared->clearScratches = shaping.clearScratches;
            prepared->smoothRadius = shaping.smoothRadius;
            prepared->pixels = out;
            prepared->valid = true;
        }
    }
    if (shaping.latticeContrast > 0) {
        LatticeWork lattice;
        std::vector<std::uint8_t> drawn;
        LatticeCut cut;
        if (!RedrawLattice(out.data(), w, h, darkMarks, shaping.latticeContrast, drawn, lattice, part ? &cut : nullptr))
            return false;
        out.swap(drawn);
        if (part)   // the view's rows run upward
            *part = {{roi.left + cut.left, roi.bottom - cut.bottom, roi.left + cut.right, roi.bottom - cut.top}, cut.pitch};
        return true;
    }
    if (part)
        *part = {roi, 0};
    spread(true, shaping.window);
    if (!shaping.growOnly)
        spread(false, shaping.window);
    if (shaping.flattenRadius > 0)
        LevelGround(out, w, h, shaping.flattenRadius, shaping.flattenGain);
    return true;
}

}  // namespace dorvane::marks
