#include "PreparedImage.h"

#include <algorithm>
#include <cmath>

namespace dorvane::detector {

namespace {

// Blocks of this many pixels square gather the statistics of the threshold;
// each pixel's threshold comes from the 5 x 5 blocks around its own.
constexpr int kBlock = 8;
constexpr int kReach = 2;
// A block whose darkest and lightest pixels differ by less than this shows
// no edge: it says nothing about where dark ends and light begins.
constexpr int kContrastFloor = 24;
constexpr int kNoiseFloorCap = 64;

template <int Depth>
void ReadLuma(const CDib& dib, const CRect& r, std::uint8_t* out)
{
    const int w = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint8_t* row = out + static_cast<size_t>(y - r.top) * w;
        for (int x = r.left; x < r.right; ++x)
            row[x - r.left] = static_cast<std::uint8_t>(std::max(0, dib.ReadPixelOfDepth<Depth>(x, y)));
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

void Binarise(PreparedImage& im)
{
    const int w = im.width, h = im.height;
    const int bw = (w + kBlock - 1) / kBlock, bh = (h + kBlock - 1) / kBlock;
    const size_t blocks = static_cast<size_t>(bw) * bh;
    im.blockSum.assign(blocks, 0);
    im.blockRange.assign(blocks, 0);
    im.blockThreshold.assign(blocks, 0);

    // Mean and range of every block.
    for (int by = 0; by < bh; ++by) {
        const int y0 = by * kBlock, y1 = std::min(h, y0 + kBlock);
        for (int bx = 0; bx < bw; ++bx) {
            const int x0 = bx * kBlock, x1 = std::min(w, x0 + kBlock);
            int sum = 0, lo = 255, hi = 0;
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* p = &im.luma[static_cast<size_t>(y) * w];
                for (int x = x0; x < x1; ++x) {
                    sum += p[x];
                    lo = std::min<int>(lo, p[x]);
                    hi = std::max<int>(hi, p[x]);
                }
            }
            const size_t b = static_cast<size_t>(by) * bw + bx;
            im.blockSum[b] = sum / ((y1 - y0) * (x1 - x0));
            im.blockRange[b] = static_cast<std::uint8_t>(hi - lo);
        }
    }
    // Most blocks of a picture show no edge, only noise: a block whose range
    // is not well above the typical one is flat, so that noise on a plain
    // ground does not turn into specks that join the symbols' outlines.
    for (size_t b = 0; b < blocks; ++b)
        im.blockThreshold[b] = im.blockRange[b];
    // The quietest tenth of the blocks tells the noise; a picture filled by
    // a symbol has few quiet blocks, hence the cap.
    std::nth_element(im.blockThreshold.begin(), im.blockThreshold.begin() + blocks / 10, im.blockThreshold.end());
    const int floor = std::clamp(im.blockThreshold[blocks / 10] * 3 / 2, kContrastFloor, kNoiseFloorCap);
    long long globalSum = 0, globalCount = 0;
    for (size_t b = 0; b < blocks; ++b)
        if (im.blockRange[b] >= floor) {
            globalSum += im.blockSum[b];
            ++globalCount;
        }
    const int fallback = globalCount ? static_cast<int>(globalSum / globalCount) : 128;

    // Threshold per block: the mean of the blocks around it that show an edge.
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            int sum = 0, n = 0;
            for (int y = std::max(0, by - kReach); y <= std::min(bh - 1, by + kReach); ++y)
                for (int x = std::max(0, bx - kReach); x <= std::min(bw - 1, bx + kReach); ++x) {
                    const size_t b = static_cast<size_t>(y) * bw + x;
                    if (im.blockRange[b] >= floor) {
                        sum += im.blockSum[b];
                        ++n;
                    }
                }
            im.blockThreshold[static_cast<size_t>(by) * bw + bx] = n ? sum / n : fallback;
        }

    // A flat block takes one side as a whole, by its mean.
    for (size_t b = 0; b < blocks; ++b)
        if (im.blockRange[b] < floor)
            im.blockThreshold[b] = im.blockSum[b] < im.blockThreshold[b] ? 256 : 0;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* p = &im.luma[static_cast<size_t>(y) * w];
        std::uint8_t* f = &im.flags[static_cast<size_t>(y) * w];
        const int* t = &im.blockThreshold[static_cast<size_t>(y / kBlock) * bw];
        for (int x = 0; x < w; ++x)
            f[x] = p[x] < t[x / kBlock] ? kDark : 0;
    }
}

}  // namespace

float PreparedImage::Sample(double x, double y) const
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

bool PrepareImage(const CDib& dib, const CRect& roi, PreparedImage& image)
{
    const CRect own = dib.GetRoi();
    const CRect r{std::max({roi.left, own.left, 0}), std::max({roi.top, own.top, 0}),
                  std::min({roi.right, own.right, dib.GetWidth()}), std::min({roi.bottom, own.bottom, dib.GetHeight()})};
    image.width = image.height = 0;
    if (r.right - r.left < 2 || r.bottom - r.top < 2)
        return false;
    const size_t pixels = static_cast<size_t>(r.right - r.left) * static_cast<size_t>(r.bottom - r.top);
    image.luma.resize(pixels);
    image.flags.resize(pixels);
    if (!ReadView(dib, r, image.luma.data()))
        return false;
    image.width = r.right - r.left;
    image.height = r.bottom - r.top;
    image.originX = r.left;
    image.originY = r.top;
    Binarise(image);
    return true;
}

}  // namespace dorvane::detector
