// A grey picture in floating point, addressed the way the engine sees an
// image: x along a row, y upward from the bottom row. Pixel (x, y) covers the
// square [x, x + 1) x [y, y + 1). Distortions work on this form before it is
// packed into a pixel buffer of some depth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dmtest {

struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<float> pixels;   // row y = 0 (bottom) first

    GreyImage() = default;
    GreyImage(int w, int h, float level)
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), level)
    {
    }
    float& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    float At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Gaussian blur with this standard deviation in pixels (no change for sigma <= 0).
void GaussianBlur(GreyImage& image, double sigma);

// Adds Gaussian noise of this standard deviation in grey levels, the same for the same seed.
void AddGaussianNoise(GreyImage& image, double sigma, std::uint32_t seed);

}  // namespace dmtest
