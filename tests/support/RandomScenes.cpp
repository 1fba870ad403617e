/*
 * Helpers for seeded random scenes. RandomText draws a length from the generator, then one
 * alphabet character per position. CanvasAround lets FitOnCanvas shift the corners and size the
 * canvas. Both PGM writers go through GreyBytes, so a GreyImage and a ready buffer end up as the
 * same 8-bit top-down rows.
 */
#include "RandomScenes.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace dmtest {

std::string RandomText(std::mt19937& rng, int maxCodewords)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // One codeword per character at most (two digits share one), so the
    // length alone keeps the text inside the capacity.
    const int length = 1 + static_cast<int>(rng() % static_cast<unsigned>(std::max(1, maxCodewords)));
    std::string text;
    for (int i = 0; i < length; ++i)
        text += kAlphabet[rng() % 62];
    return text;
}

double Uniform(std::mt19937& rng, double lo, double hi)
{
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

GreyImage CanvasAround(std::array<Point2, 4>& corners, const CanvasGaps& gaps, float ground)
{
    const auto [width, height] = FitOnCanvas(corners, gaps.left, gaps.bottom, gaps.right, gaps.top);
    return GreyImage(width, height, ground);
}

PixelBuffer GreyBytes(const GreyImage& image)
{
    return PackPixels(image, 8, RowOrder::TopDown);
}

bool WritePgm(const GreyImage& image, const std::string& path)
{
    return WritePgm(GreyBytes(image), path);
}

bool WritePgm(const PixelBuffer& bytes, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << bytes.width << " " << bytes.height << "\n255\n";
    for (int y = 0; y < bytes.height; ++y)
        out.write(reinterpret_cast<const char*>(bytes.bytes.data()) + static_cast<size_t>(y) * bytes.stride,
                  bytes.width);
    return static_cast<bool>(out);
}

}  // namespace dmtest
