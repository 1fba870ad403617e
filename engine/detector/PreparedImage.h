// The picture as the detector reads it, made once per read: 8-bit luminance
// of the region of interest and a locally adaptive threshold per block of
// 8 x 8 pixels. Whether a pixel is dark is decided where it is looked at
// (its grey level against its block's threshold), so the read writes no
// per-pixel binary image. The buffers keep their capacity from one read to
// the next.
#pragma once

#include <cstdint>
#include <vector>

#include "../interface/CDib.h"
#include "GreyView.h"

namespace dorvane::detector {

// Marks of one pixel in PreparedImage::marks.
constexpr std::uint8_t kTracedDark = 1;    // on a traced border of a dark region
constexpr std::uint8_t kTracedLight = 2;   // on a traced border of a light region

// Side of the square blocks the thresholds are computed on (a power of two).
constexpr int kBlockShift = 3;
constexpr int kBlock = 1 << kBlockShift;

struct PreparedImage {
    int width = 0;                      // of the region of interest
    int height = 0;
    int originX = 0;                    // the region's first column and row in the view
    int originY = 0;
    int blocksAcross = 0;
    int blocksDown = 0;
    // Row 0 of the region (its lowest y) and the step to the row above: the
    // caller's own buffer, or `copy` for views that must be converted.
    const std::uint8_t* base = nullptr;
    std::ptrdiff_t pitch = 0;
    std::vector<std::uint8_t> copy;
    // Per block: a pixel whose grey level is below it is dark. A block
    // without an edge holds 0 (all light) or 256 (all dark).
    std::vector<std::int16_t> threshold;
    std::vector<std::uint8_t> marks;    // trace marks per pixel, cleared per read

    // Working storage of the preparation.
    std::vector<std::uint8_t> blockMean;
    std::vector<std::uint8_t> blockRange;
    std::vector<int> edgeSums;          // summed-area tables over the blocks
    std::vector<int> edgeCounts;

    const std::uint8_t* Row(int y) const { return base + y * pitch; }
    std::uint8_t Luma(int x, int y) const { return Row(y)[x]; }
    int Threshold(int x, int y) const
    {
        return threshold[static_cast<size_t>(y >> kBlockShift) * blocksAcross + (x >> kBlockShift)];
    }
    bool Dark(int x, int y) const { return Luma(x, y) < Threshold(x, y); }
    std::uint8_t& Marks(int x, int y) { return marks[static_cast<size_t>(y) * width + x]; }
    // Bilinear grey level at (x, y), pixel centres at half-integers; points
    // outside take the nearest border pixel.
    float Sample(double x, double y) const
    {
        if (!SamplesInside(x, y))
            return SampleNearEdge(x, y);
        return SampleInside(x, y);
    }
    // Whether Sample(x, y) reads four pixels of the picture (no border repeat).
    bool SamplesInside(double x, double y) const
    {
        const double fx = x - 0.5, fy = y - 0.5;
        return fx >= 0 && fy >= 0 && fx < width - 1 && fy < height - 1;
    }
    // Sample for a point SamplesInside accepts.
    float SampleInside(double x, double y) const
    {
        const double fx = x - 0.5, fy = y - 0.5;
        const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        const float ax = static_cast<float>(fx - x0), ay = static_cast<float>(fy - y0);
        const std::uint8_t* p = Row(y0) + x0;
        const std::uint8_t* q = p + pitch;
        const float bottom = p[0] + ax * (p[1] - p[0]);
        const float top = q[0] + ax * (q[1] - q[0]);
        return bottom + ay * (top - bottom);
    }
    float SampleNearEdge(double x, double y) const;
};

// Reads the view's region of interest (clipped to the view's own region) at
// any depth the view supports into 8-bit luminance and computes the block
// thresholds. False when nothing is left to read.
bool PrepareImage(const CDib& dib, const CRect& roi, PreparedImage& image);
// The same for an 8-bit grey buffer, read in place; an empty `roi` takes the
// whole picture.
bool PrepareImage(const GreyView& view, const CRect& roi, PreparedImage& image);

}  // namespace dorvane::detector
