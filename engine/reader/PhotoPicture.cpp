#include "PhotoPicture.h"

#include <algorithm>
#include <cstddef>

namespace dm::reader {

// The part of the view the detector reads. A region of interest can never
// hold the view's last column and row (the default one leaves them out), so
// one that reaches as far as a region can takes them in too: a symbol that
// touches the picture's edge keeps its outer modules.
CRect PhotoRegion(const CDib& image)
{
    CRect roi = image.GetRoi();
    if (roi.right == image.GetWidth() - 1)
        roi.right = image.GetWidth();
    if (roi.bottom == image.GetHeight() - 1)
        roi.bottom = image.GetHeight();
    return roi;
}

// The view as an 8-bit grey picture, top row first, for views the detector
// cannot read in place (other depths, mirrored left to right), so that every
// depth is read alike: only `roi` is filled, and its pixels in the view's
// last column and row (which no region of interest holds, so ReadPixel
// refuses them) are read through copies of the view mirrored the other way.
bool GreyCopy(const CDib& image, const CRect& roi, std::vector<std::uint8_t>& out)
{
    const int width = image.GetWidth(), height = image.GetHeight();
    if (width <= 0 || height <= 0 || roi.right <= roi.left || roi.bottom <= roi.top)
        return false;
    bool mirrorX = false, mirrorY = false;
    image.GetMirror(mirrorX, mirrorY);
    CDib flipX = image, flipY = image, flipXY = image;
    flipX.SetMirror(!mirrorX, mirrorY);
    flipY.SetMirror(mirrorX, !mirrorY);
    flipXY.SetMirror(!mirrorX, !mirrorY);
    out.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 255);
    for (int y = roi.top; y < roi.bottom; ++y) {
        std::uint8_t* row = &out[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width)];
        const bool lastRow = y == height - 1;
        for (int x = roi.left; x < roi.right; ++x) {
            const bool lastColumn = x == width - 1;
            const int v = lastColumn && lastRow ? flipXY.ReadPixel(0, 0)
                          : lastColumn          ? flipX.ReadPixel(0, y)
                          : lastRow             ? flipY.ReadPixel(x, 0)
                                                : image.ReadPixel(x, y);
            // A region that does not reach the mirrored copy's first column
            // or row repeats its neighbour.
            row[x] = static_cast<std::uint8_t>(v >= 0 ? v : x > roi.left ? row[x - 1] : 255);
        }
    }
    return true;
}

// The region `roi` of a grey picture, enlarged kEnlarge times by bilinear
// interpolation into `out` (top row first). The centre of enlarged pixel x
// lies at (x + 0.5) / k - 0.5 = (2x + 1 - k) / 2k source pixels: for an odd
// scale a whole number of k-ths, so the weights are whole numbers of k-ths
// and the sums exact in integers. Each source row is interpolated across
// once; each enlarged row then blends two of those rows (the enlargement of a
// small picture cost a third of the detector's scan of it in doubles).
bool Enlarge(const dorvane::detector::GreyView& view, const CRect& roi, std::vector<std::uint8_t>& out)
{
    static_assert(kEnlarge % 2 == 1 && kEnlarge * kEnlarge * 255 < 65536);
    constexpr int k = kEnlarge;
    const int w = roi.right - roi.left, h = roi.bottom - roi.top;
    if (w < 2 || h < 2 || !view.pixels || roi.left < 0 || roi.top < 0 || roi.right > view.width ||
        roi.bottom > view.height)
        return false;
    // Row y (upward) of the picture.
    auto rowAt = [&](int y) { return view.pixels + static_cast<std::ptrdiff_t>(view.height - 1 - y) * view.pitch; };
    // The source pixel left of (or below) enlarged pixel i of n, and its
    // neighbour's weight in k-ths.
    auto place = [](int i, int n, int& first, int& weight) {
        const int at = std::clamp((2 * i + 1 - k) / 2, 0, (n - 1) * k);
        first = std::min(at / k, n - 2);
        weight = at - first * k;
    };
    const size_t ew = static_cast<size_t>(w) * k, eh = static_cast<size_t>(h) * k;
    out.resize(ew * eh);
    std::vector<int> left(ew), weight(ew);
    for (size_t x = 0; x < ew; ++x)
        place(static_cast<int>(x), w, left[x], weight[x]);
    // Every source row across, in k-ths.
    std::vector<std::uint16_t> across(static_cast<size_t>(h) * ew);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = rowAt(roi.top + y) + roi.left;
        std::uint16_t* dst = &across[static_cast<size_t>(y) * ew];
        for (size_t x = 0; x < ew; ++x) {
            const int x0 = left[x], ax = weight[x];
            dst[x] = static_cast<std::uint16_t>((k - ax) * src[x0] + ax * src[x0 + 1]);
        }
    }
    for (size_t row = 0; row < eh; ++row) {
        // Row `row` from the top is y-up (eh - 1 - row) of the enlarged region.
        int y0 = 0, ay = 0;
        place(static_cast<int>(eh - 1 - row), h, y0, ay);
        const std::uint16_t* below = &across[static_cast<size_t>(y0) * ew];
        const std::uint16_t* above = below + ew;
        std::uint8_t* dst = &out[row * ew];
        const unsigned wb = static_cast<unsigned>(k - ay), wa = static_cast<unsigned>(ay);
        for (size_t x = 0; x < ew; ++x)
            dst[x] = static_cast<std::uint8_t>((wb * below[x] + wa * above[x] + k * k / 2) / (k * k));
    }
    return true;
}

}  // namespace dm::reader
