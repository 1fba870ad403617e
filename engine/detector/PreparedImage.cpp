#include "PreparedImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dorvane::detector {

namespace {

// Each block's threshold comes from the blocks up to this far around it.
constexpr int kReach = 2;
// A block whose darkest and lightest pixels differ by less than this shows
// no edge: it says nothing about where dark ends and light begins.
constexpr int kContrastFloor = 24;
constexpr int kNoiseFloorCap = 64;

// Copies the rows of the region into `out`.
template <int Depth>
void ReadLuma(const CDib& dib, const CRect& r, std::uint8_t* out)
{
    // A copy of the view that never escapes (its destructor is out of line and
    // has nothing to do, so it is not run): the compiler may then keep its
    // fields in registers instead of reloading them for every pixel stored.
    alignas(CDib) unsigned char storage[sizeof(CDib)];
    const CDib& view = *new (storage) CDib(dib);
    const int w = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint8_t* row = out + static_cast<size_t>(y - r.top) * w;
        for (int x = 0; x < w; ++x)
            row[x] = static_cast<std::uint8_t>(view.ReadPixelOfDepth<Depth>(r.left + x, y));
    }
}

bool ReadView(const CDib& dib, const CRect& r, std::uint8_t* out)
{
    switch (dib.GetBitsPerPixel()) {
    case 1: ReadLuma<1>(dib, r, out); return true;
    case 2: ReadLuma<2>(dib, r, out); return true;
    case 4: ReadLuma<4>(dib, r, out); return true;
    case 8: ReadLuma<8>(dib, r, out); return true;
    case 24: ReadLuma<24>(dib, r, out); return true;
    case 32: ReadLuma<32>(dib, r, out); return true;
    default: return false;
    }
}

// Mean and range of the pixels from column x0 to x1 in the given rows: one
// block, or the part of one the picture's edge leaves.
void OneBlock(const std::uint8_t* const* rows, int rowCount, int x0, int x1, std::uint8_t& mean, std::uint8_t& range)
{
    std::uint8_t lo = 255, hi = 0;
    int sum = 0;
    for (int k = 0; k < rowCount; ++k)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t v = rows[k][x];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
        }
    mean = static_cast<std::uint8_t>(sum / ((x1 - x0) * rowCount));
    range = static_cast<std::uint8_t>(hi - lo);
}

// Mean and range of the blocks of block row `by`. Two blocks side by side are
// read down their rows at once, their darkest, lightest and summed pixels
// kept in registers; a pixel is read once.
void BlockRowStatistics(PreparedImage& im, int by)
{
    const int w = im.width;
    const int y0 = by * kBlock;
    const int rowCount = std::min(im.height, y0 + kBlock) - y0;
    const std::uint8_t* rows[kBlock];
    for (int k = 0; k < rowCount; ++k)
        rows[k] = im.Row(y0 + k);
    std::uint8_t* mean = &im.blockMean[static_cast<size_t>(by) * im.blocksAcross];
    std::uint8_t* range = &im.blockRange[static_cast<size_t>(by) * im.blocksAcross];
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const int pixels = kBlock * rowCount;
    for (; x + 2 * kBlock <= w; x += 2 * kBlock) {
        __m128i lo = _mm_set1_epi8(-1), hi = zero, sum = zero;
        for (int k = 0; k < rowCount; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + x));
            lo = _mm_min_epu8(lo, v);
            hi = _mm_max_epu8(hi, v);
            sum = _mm_add_epi64(sum, _mm_sad_epu8(v, zero));
        }
        // Fold each half of eight bytes onto its lowest byte.
        for (int shift : {32, 16, 8}) {
            const __m128i bits = _mm_cvtsi32_si128(shift);
            lo = _mm_min_epu8(lo, _mm_srl_epi64(lo, bits));
            hi = _mm_max_epu8(hi, _mm_srl_epi64(hi, bits));
        }
        const int b = x >> kBlockShift;
        mean[b] = static_cast<std::uint8_t>(_mm_cvtsi128_si32(sum) / pixels);
        mean[b + 1] = static_cast<std::uint8_t>(_mm_extract_epi16(sum, 4) / pixels);
        range[b] = static_cast<std::uint8_t>((_mm_extract_epi16(hi, 0) & 255) - (_mm_extract_epi16(lo, 0) & 255));
        range[b + 1] = static_cast<std::uint8_t>((_mm_extract_epi16(hi, 4) & 255) - (_mm_extract_epi16(lo, 4) & 255));
    }
#endif
    for (; x < w; x += kBlock) {
        const int b = x >> kBlockShift;
        OneBlock(rows, rowCount, x, std::min(w, x + kBlock), mean[b], range[b]);
    }
}

// The contrast a block needs to count as showing an edge. Most blocks of a
// picture show only noise: the quietest tenth of them tells its range, and a
// block must clearly exceed that, so that noise on a plain ground does not
// turn into specks next to a symbol. A picture filled by a symbol has few
// quiet blocks, hence the cap.
int EdgeFloor(const PreparedImage& im)
{
    std::array<int, 256> histogram{};
    for (const std::uint8_t r : im.blockRange)
        ++histogram[r];
    const size_t tenth = im.blockRange.size() / 10;
    size_t seen = 0;
    int quiet = 0;
    for (; quiet < 255; ++quiet) {
        seen += static_cast<size_t>(histogram[static_cast<size_t>(quiet)]);
        if (seen > tenth)
            break;
    }
    return std::clamp(quiet * 5 / 2, kContrastFloor, kNoiseFloorCap);
}

void ComputeThresholds(PreparedImage& im)
{
    const int bw = im.blocksAcross, bh = im.blocksDown;
    const int floor = EdgeFloor(im);
    // Summed-area tables of the means and the number of edge blocks.
    const size_t tw = static_cast<size_t>(bw) + 1;
    im.edgeSums.assign(tw * (static_cast<size_t>(bh) + 1), 0);
    im.edgeCounts.assign(tw * (static_cast<size_t>(bh) + 1), 0);
    for (int by = 0; by < bh; ++by) {
        int rowSum = 0, rowCount = 0;
        for (int bx = 0; bx < bw; ++bx) {
            const size_t b = static_cast<size_t>(by) * bw + bx;
            if (im.blockRange[b] >= floor) {
                rowSum += im.blockMean[b];
                ++rowCount;
            }
            const size_t t = (by + 1) * tw + bx + 1;
            im.edgeSums[t] = im.edgeSums[t - tw] + rowSum;
            im.edgeCounts[t] = im.edgeCounts[t - tw] + rowCount;
        }
    }
    const size_t last = tw * (static_cast<size_t>(bh) + 1) - 1;
    const int fallback = im.edgeCounts[last] ? im.edgeSums[last] / im.edgeCounts[last] : 128;

    for (int by = 0; by < bh; ++by) {
        const size_t top = static_cast<size_t>(std::max(0, by - kReach)) * tw;
        const size_t bottom = static_cast<size_t>(std::min(bh, by + kReach + 1)) * tw;
        for (int bx = 0; bx < bw; ++bx) {
            const size_t left = static_cast<size_t>(std::max(0, bx - kReach));
            const size_t right = static_cast<size_t>(std::min(bw, bx + kReach + 1));
            const int n = im.edgeCounts[bottom + right] - im.edgeCounts[bottom + left] - im.edgeCounts[top + right] +
                          im.edgeCounts[top + left];
            const int sum = im.edgeSums[bottom + right] - im.edgeSums[bottom + left] - im.edgeSums[top + right] +
                            im.edgeSums[top + left];
            const int t = n ? sum / n : fallback;
            const size_t b = static_cast<size_t>(by) * bw + bx;
            // A flat block takes one side as a whole, by its mean.
            im.threshold[b] = static_cast<std::int16_t>(im.blockRange[b] >= floor ? t : im.blockMean[b] < t ? 256 : 0);
        }
    }
}

}  // namespace

float PreparedImage::SampleNearEdge(double x, double y) const
{
    const double fx = std::clamp(x - 0.5, 0.0, static_cast<double>(width - 1));
    const double fy = std::clamp(y - 0.5, 0.0, static_cast<double>(height - 1));
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    const float ax = static_cast<float>(fx - x0), ay = static_cast<float>(fy - y0);
    const float top = Luma(x0, y0) + ax * (Luma(x1, y0) - Luma(x0, y0));
    const float bottom = Luma(x0, y1) + ax * (Luma(x1, y1) - Luma(x0, y1));
    return top + ay * (bottom - top);
}

namespace {

// Sizes the working storage and computes the thresholds of the region
// `image.base` now shows.
void Analyse(PreparedImage& image, const CRect& r)
{
    const int w = r.right - r.left, h = r.bottom - r.top;
    image.width = w;
    image.height = h;
    image.originX = r.left;
    image.originY = r.top;
    image.blocksAcross = (w + kBlock - 1) / kBlock;
    image.blocksDown = (h + kBlock - 1) / kBlock;
    const size_t blocks = static_cast<size_t>(image.blocksAcross) * static_cast<size_t>(image.blocksDown);
    image.blockMean.resize(blocks);
    image.blockRange.resize(blocks);
    image.threshold.resize(blocks);
    for (int by = 0; by < image.blocksDown; ++by)
        BlockRowStatistics(image, by);
    ComputeThresholds(image);
    image.marks.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
}

}  // namespace

bool PrepareImage(const CDib& dib, const CRect& roi, PreparedImage& image)
{
    const CRect own = dib.GetRoi();
    const CRect r{std::max({roi.left, own.left, 0}), std::max({roi.top, own.top, 0}),
                  std::min({roi.right, own.right, dib.GetWidth()}), std::min({roi.bottom, own.bottom, dib.GetHeight()})};
    image.width = image.height = 0;
    if (r.right - r.left < 2 || r.bottom - r.top < 2)
        return false;
    const int w = r.right - r.left;
    image.copy.resize(static_cast<size_t>(w) * static_cast<size_t>(r.bottom - r.top));
    if (!ReadView(dib, r, image.copy.data()))
        return false;
    image.base = image.copy.data();
    image.pitch = w;
    Analyse(image, r);
    return true;
}

bool PrepareImage(const GreyView& view, const CRect& roi, PreparedImage& image)
{
    image.width = image.height = 0;
    if (!view.pixels || view.width <= 0 || view.height <= 0)
        return false;
    const bool whole = roi.right <= roi.left || roi.bottom <= roi.top;
    const CRect r = whole ? CRect{0, 0, view.width, view.height}
                          : CRect{std::max(roi.left, 0), std::max(roi.top, 0), std::min(roi.right, view.width),
                                  std::min(roi.bottom, view.height)};
    if (r.right - r.left < 2 || r.bottom - r.top < 2)
        return false;
    // Row y (upward) is the buffer's row height - 1 - y.
    image.base = view.pixels + static_cast<std::ptrdiff_t>(view.height - 1 - r.top) * view.pitch + r.left;
    image.pitch = -view.pitch;
    Analyse(image, r);
    return true;
}

}  // namespace dorvane::detector
