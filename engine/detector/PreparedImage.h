// The picture as the detector reads it, made once per read: 8-bit luminance
// of the region of interest and a locally adaptive binarisation of it. The
// buffers keep their capacity from one read to the next.
#pragma once

#include <cstdint>
#include <vector>

#include "../interface/CDib.h"

namespace dorvane::detector {

// Flags of one pixel in PreparedImage::flags.
constexpr std::uint8_t kDark = 1;          // below the local threshold
constexpr std::uint8_t kTracedDark = 2;    // on a traced border of a dark region
constexpr std::uint8_t kTracedLight = 4;   // on a traced border of a light region

struct PreparedImage {
    int width = 0;                      // of the region of interest
    int height = 0;
    int originX = 0;                    // the region's first column and row in the view
    int originY = 0;
    std::vector<std::uint8_t> luma;     // row-major, row 0 = the region's lowest y
    std::vector<std::uint8_t> flags;    // kDark and the trace marks, per pixel
    std::vector<int> blockSum;          // working rows of the binarisation
    std::vector<std::uint8_t> blockRange;
    std::vector<int> blockThreshold;

    std::uint8_t Luma(int x, int y) const { return luma[static_cast<size_t>(y) * width + x]; }
    std::uint8_t& Flags(int x, int y) { return flags[static_cast<size_t>(y) * width + x]; }
    std::uint8_t Flags(int x, int y) const { return flags[static_cast<size_t>(y) * width + x]; }
    // Bilinear grey level at (x, y), pixel centres at half-integers; points
    // outside take the nearest border pixel.
    float Sample(double x, double y) const;
};

// Reads the view's region of interest (clipped to the view's own region) at
// any depth the view supports and binarises it. False when nothing is left to
// read.
bool PrepareImage(const CDib& dib, const CRect& roi, PreparedImage& image);

}  // namespace dorvane::detector
