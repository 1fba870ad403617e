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
// interpolation into `out` (top row first).
bool Enlarge(const dorvane::detector::GreyView& view, const CRect& roi, std::vector<std::uint8_t>& out)
{
    const int w = roi.right - roi.left, h = roi.bottom - roi.top;
    if (w < 2 || h < 2 || !view.pixels || roi.left < 0 || roi.top < 0 || roi.right > view.width ||
        roi.bottom > view.height)
        return false;
    // Row y (upward) of the picture.
    auto rowAt = [&](int y) { return view.pixels + static_cast<std::ptrdiff_t>(view.height - 1 - y) * view.pitch; };
    const int ew = w * kEnlarge, eh = h * kEnlarge;
    out.resize(static_cast<size_t>(ew) * static_cast<size_t>(eh));
    // Every row of the enlarged region takes its pixels from the same
    // columns with the same weights: those are worked out once, not per pixel
    // (on a small picture the enlargement cost as much as the detector's scan).
    std::vector<int> left(static_cast<size_t>(ew));
    std::vector<double> weight(static_cast<size_t>(ew));
    for (int x = 0; x < ew; ++x) {
        const double fx = std::clamp((x + 0.5) / kEnlarge - 0.5, 0.0, w - 1.0);
        left[static_cast<size_t>(x)] = std::min(static_cast<int>(fx), w - 2);
        weight[static_cast<size_t>(x)] = fx - left[static_cast<size_t>(x)];
    }
    for (int row = 0; row < eh; ++row) {
        // Row `row` from the top is y-up (eh - 1 - row) of the enlarged region.
        const double fy = std::clamp((eh - 1 - row + 0.5) / kEnlarge - 0.5, 0.0, h - 1.0);
        const int y0 = std::min(static_cast<int>(fy), h - 2);
        const double ay = fy - y0;
        const std::uint8_t* below = rowAt(roi.top + y0) + roi.left;
        const std::uint8_t* above = rowAt(roi.top + y0 + 1) + roi.left;
        std::uint8_t* dst = &out[static_cast<size_t>(row) * static_cast<size_t>(ew)];
        for (int x = 0; x < ew; ++x) {
            const int x0 = left[static_cast<size_t>(x)];
            const double ax = weight[static_cast<size_t>(x)];
            const double b = below[x0] + ax * (below[x0 + 1] - below[x0]);
            const double a = above[x0] + ax * (above[x0 + 1] - above[x0]);
            dst[x] = static_cast<std::uint8_t>(b + ay * (a - b) + 0.5);
        }
    }
    return true;
}

// The pixel count of a region (0 when it is empty).
long long PixelsIn(const CRect& r)
{
    return static_cast<long long>(std::max(0, r.right - r.left)) * static_cast<long long>(std::max(0, r.bottom - r.top));
}

}  // namespace dm::reader
