// The enlarged copy of a small picture for modules of about one pixel:
// bilinear interpolation whose every pixel is the exact blend of its four
// source pixels, rounded to the nearest grey, and the region's own pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "reader/PhotoPicture.h"

namespace {

using dm::reader::Enlarge;
using dm::reader::kEnlarge;

// The blend written out in doubles, source pixel by source pixel.
std::uint8_t Expected(const std::vector<std::uint8_t>& pixels, int width, int height, const CRect& roi, int ex, int eyUp)
{
    const int w = roi.right - roi.left, h = roi.bottom - roi.top;
    auto at = [&](int x, int yUp) {
        return static_cast<double>(pixels[static_cast<size_t>(height - 1 - (roi.top + yUp)) * width + roi.left + x]);
    };
    const double fx = std::clamp((ex + 0.5) / kEnlarge - 0.5, 0.0, w - 1.0);
    const double fy = std::clamp((eyUp + 0.5) / kEnlarge - 0.5, 0.0, h - 1.0);
    const int x0 = std::min(static_cast<int>(fx), w - 2), y0 = std::min(static_cast<int>(fy), h - 2);
    const double ax = fx - x0, ay = fy - y0;
    const double below = at(x0, y0) * (1 - ax) + at(x0 + 1, y0) * ax;
    const double above = at(x0, y0 + 1) * (1 - ax) + at(x0 + 1, y0 + 1) * ax;
    return static_cast<std::uint8_t>(std::floor(below * (1 - ay) + above * ay + 0.5));
}

TEST(Enlarge, EveryPixelIsTheRoundedBlendOfItsRegionsPixels)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> grey(0, 255);
    const int width = 23, height = 17;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height);
    for (std::uint8_t& p : pixels)
        p = static_cast<std::uint8_t>(grey(rng));
    const dorvane::detector::GreyView view{pixels.data(), width, height, width};
    // The whole picture, a region inside it, and the thinnest region.
    for (const CRect roi : {CRect{0, 0, width, height}, CRect{3, 2, 19, 13}, CRect{5, 7, 7, 9}}) {
        std::vector<std::uint8_t> out;
        ASSERT_TRUE(Enlarge(view, roi, out));
        const int ew = (roi.right - roi.left) * kEnlarge, eh = (roi.bottom - roi.top) * kEnlarge;
        ASSERT_EQ(out.size(), static_cast<size_t>(ew) * eh);
        int wrong = 0;
        for (int row = 0; row < eh; ++row)
            for (int x = 0; x < ew; ++x)
                wrong += out[static_cast<size_t>(row) * ew + x] != Expected(pixels, width, height, roi, x, eh - 1 - row);
        EXPECT_EQ(wrong, 0) << "region " << roi.left << "," << roi.top << " - " << roi.right << "," << roi.bottom;
    }
}

TEST(Enlarge, RefusesRegionsOutsideThePictureOrThinnerThanTwoPixels)
{
    std::vector<std::uint8_t> pixels(100, 128), out;
    const dorvane::detector::GreyView view{pixels.data(), 10, 10, 10};
    for (const CRect roi : {CRect{0, 0, 1, 10}, CRect{0, 0, 10, 1}, CRect{-1, 0, 5, 5}, CRect{0, 0, 11, 10},
                            CRect{5, 5, 5, 9}})
        EXPECT_FALSE(Enlarge(view, roi, out));
    EXPECT_FALSE(Enlarge(dorvane::detector::GreyView{}, CRect{0, 0, 5, 5}, out));
}

}  // namespace
