/*
 * Blurs a GreyImage or adds noise to it in place, without clamping the grey levels.
 */
#include "GreyImage.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace dmtest {

namespace {

// One pass along rows (step 1) or columns (step width), edges repeated.
void BlurPass(GreyImage& image, const std::vector<float>& kernel, bool alongRows)
{
    const int radius = static_cast<int>(kernel.size() / 2);
    const int lines = alongRows ? image.height : image.width;
    const int length = alongRows ? image.width : image.height;
    // Each line is copied first because the pass writes in place; without the copy, later taps
    // would read already blurred values.
    std::vector<float> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int k) -> float& { return alongRows ? image.At(k, l) : image.At(l, k); };
        for (int k = 0; k < length; ++k)
            line[k] = at(k);
        for (int k = 0; k < length; ++k) {
            float sum = 0;
            // Clamping the tap index repeats the edge pixels, so a flat image stays flat up to its
            // borders.
            for (int j = -radius; j <= radius; ++j)
                sum += kernel[j + radius] * line[std::clamp(k + j, 0, length - 1)];
            at(k) = sum;
        }
    }
}

}  // namespace

void GaussianBlur(GreyImage& image, double sigma)
{
    if (sigma <= 0 || image.width == 0 || image.height == 0)
        return;
    // The kernel reaches 3 sigma and is at least one pixel wide: sigma 0.4 gives radius 2, five
    // taps.
    const int radius = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
    std::vector<float> kernel(static_cast<size_t>(2 * radius + 1));
    double total = 0;
    for (int j = -radius; j <= radius; ++j)
        total += kernel[j + radius] = static_cast<float>(std::exp(-0.5 * j * j / (sigma * sigma)));
    // Normalised to sum 1 so the mean level is kept; the row pass then the column pass make the
    // separable 2-D blur.
    for (float& k : kernel)
        k = static_cast<float>(k / total);
    BlurPass(image, kernel, true);
    BlurPass(image, kernel, false);
}

void AddGaussianNoise(GreyImage& image, double sigma, std::uint32_t seed)
{
    if (sigma <= 0)
        return;
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0.0f, static_cast<float>(sigma));
    // One draw per pixel in storage order, so the same seed and size repeat the noise.
    for (float& p : image.pixels)
        p += noise(random);
}

}  // namespace dmtest
