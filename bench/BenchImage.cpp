/*
 * Builds the synthetic benchmark pictures: symbols drawn by the test renderer, a seeded block
 * texture, and a symbol pasted into that texture, then gathers them into the timed and scaling
 * sets. Each generator ends in FromPixelBuffer, which accepts only 8-bit top-down buffers and
 * copies the size, stride and bytes into a BenchImage along with the expected text.
 * MakeSymbolInTexture builds on the other two generators: it renders a square symbol patch and
 * copies it row by row into the centre of a texture.
 */
#include "BenchImage.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <utility>

#include "decoding/SymbolTable.h"
#include "support/GreyImage.h"
#include "support/PixelBuffer.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"

namespace dmbench {

namespace {

// Readers index pixels from the top row with a positive stride, so any other layout is refused
// here and never turned into a picture.
BenchImage FromPixelBuffer(const std::string& name, const dmtest::PixelBuffer& buffer, const std::string& expected)
{
    if (buffer.bitsPerPixel != 8 || buffer.rowOrder != dmtest::RowOrder::TopDown)
        throw std::logic_error("bench pictures are 8-bit and top down");
    BenchImage image;
    image.name = name;
    image.width = buffer.width;
    image.height = buffer.height;
    image.stride = buffer.stride;
    image.pixels = buffer.bytes;
    image.expected = expected;
    return image;
}

}  // namespace

BenchImage MakeSymbolImage(const std::string& name, int symbolSize, double modulePixels, double degrees,
                           int width, int height, const std::string& text)
{
    // Passing the same value for rows and columns restricts the lookup to square sizes, and the
    // index it returns is what BuildAsciiSymbol expects.
    const int index = dm::FindSymbolSize(symbolSize, symbolSize);
    const dmtest::BuiltSymbol symbol = dmtest::BuildAsciiSymbol(text, index);
    dmtest::RenderOptions options;
    options.moduleSize = modulePixels;
    options.rotationDegrees = degrees;
    options.width = width;
    options.height = height;
    // Blur, noise and the two grey levels are the same for every symbol picture, so pictures
    // differ only in size, module size and turn; dark 30 against light 220 gives a contrast of 190
    // grey levels.
    options.blurSigma = 0.7;
    options.noiseSigma = 4.0;
    options.darkLevel = 30;
    options.lightLevel = 220;
    const dmtest::RenderedSymbol rendered = dmtest::RenderSymbol(symbol.modules, options);
    return FromPixelBuffer(name, rendered.pixels, text);
}

BenchImage MakeBusyTexture(const std::string& name, int width, int height, std::uint32_t seed)
{
    // Blocks are laid out on a fixed 1024 x 1024 tiling repeated over the
    // picture, so that two sizes of the texture have the same density of edges.
    constexpr int kTile = 1024;
    std::mt19937 random(seed);
    // Pixels that no block covers keep the mid grey of 128.
    std::vector<std::uint8_t> tile(static_cast<size_t>(kTile) * kTile, 128);
    auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // The mean block is 22 x 32 pixels, so 12000 of them paint each tile pixel about eight times
    // on average, and little of the plain ground is left.
    for (int block = 0; block < 12000; ++block) {
        const int w = uniform(4, 40);
        const int h = uniform(4, 60);
        const int x0 = uniform(0, kTile - 1);
        const int y0 = uniform(0, kTile - 1);
        const auto level = static_cast<std::uint8_t>(uniform(0, 255));
        // Blocks are clipped at the right and bottom of the tile rather than wrapped: x0 = 1010
        // with w = 40 fills only 14 columns.
        for (int y = y0; y < std::min(kTile, y0 + h); ++y)
            std::fill_n(tile.begin() + static_cast<std::ptrdiff_t>(y) * kTile + x0, std::min(w, kTile - x0), level);
    }
    // The tile repeats through the modulo: at width 4000, column 1500 reads tile column 476.
    dmtest::GreyImage grey(width, height, 0.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grey.At(x, y) = tile[static_cast<size_t>(y % kTile) * kTile + static_cast<size_t>(x % kTile)];
    // The noise uses the same seed as the blocks, so the same seed gives the same picture byte for
    // byte.
    dmtest::AddGaussianNoise(grey, 4.0, seed);
    return FromPixelBuffer(name, dmtest::PackPixels(grey, 8, dmtest::RowOrder::TopDown), "");
}

BenchImage MakeSymbolInTexture(const std::string& name, int width, int height, const std::string& text)
{
    // The patch side is (24 + 4) * 6 * 1.2 = 201.6, which truncates to 201 pixels.
    constexpr int kSymbolSize = 24;
    constexpr double kModule = 6.0;
    // The symbol turned by 10 degrees, two modules of quiet zone and the
    // corners of the turned square inside the patch.
    const int patch = static_cast<int>((kSymbolSize + 4) * kModule * 1.2);
    BenchImage symbol = MakeSymbolImage(name, kSymbolSize, kModule, 10.0, patch, patch, text);
    // The texture uses the default seed of 7.
    BenchImage image = MakeBusyTexture(name, width, height);
    if (patch > width || patch > height)
        throw std::logic_error("the picture is too small for the symbol");
    // The patch is centred; in 640 x 480 it starts at x0 = 219, y0 = 139.
    const int x0 = (width - patch) / 2, y0 = (height - patch) / 2;
    // Each source and destination row is addressed through its own image's stride. The whole
    // square, including the rendered quiet zone around the symbol, replaces the texture underneath
    // it.
    for (int y = 0; y < patch; ++y)
        std::copy_n(symbol.pixels.begin() + static_cast<std::ptrdiff_t>(y) * symbol.stride, patch,
                    image.pixels.begin() + static_cast<std::ptrdiff_t>(y0 + y) * image.stride + x0);
    // The texture's expected text is empty, so the pasted symbol's message is set here.
    image.expected = text;
    return image;
}

// Symbols come first, then the textures without a symbol, whose expected text is empty. Both
// textures use seed 7.
std::vector<BenchImage> TimedPictures()
{
    const std::string text24 = "Dorvane bench 0123456789012345";
    const std::string text64 = "Dorvane bench, a larger symbol: 64 x 64 modules of 8 pixels, "
                               "the data region filled with text and digits 0123456789";
    std::vector<BenchImage> pictures;
    pictures.push_back(MakeSymbolImage("symbol24_640x480", 24, 6.0, 0.0, 640, 480, text24));
    pictures.push_back(MakeSymbolImage("symbol24_rot30_640x480", 24, 6.0, 30.0, 640, 480, text24));
    pictures.push_back(MakeSymbolImage("symbol64_1280x960", 64, 8.0, 0.0, 1280, 960, text64));
    pictures.push_back(MakeBusyTexture("texture_640x480", 640, 480));
    pictures.push_back(MakeBusyTexture("texture_1280x960", 1280, 960));
    return pictures;
}

std::vector<BenchImage> ScalePictures()
{
    const std::string text = "Dorvane bench, in clutter 0123";
    // These areas are about 0.3, 1.2, 3.1 and 12 megapixels.
    const std::pair<int, int> sizes[] = {{640, 480}, {1280, 960}, {2048, 1536}, {4000, 3000}};
    std::vector<BenchImage> pictures;
    // Each size adds a symbol-in-texture picture; only the two larger sizes also add a bare
    // texture, giving six pictures in all.
    for (const auto& [w, h] : sizes) {
        const std::string area = std::to_string(w) + "x" + std::to_string(h);
        pictures.push_back(MakeSymbolInTexture("busy_symbol_" + area, w, h, text));
        // The two smaller textures alone are among the timed pictures already.
        if (w > 1280)
            pictures.push_back(MakeBusyTexture("texture_" + area, w, h));
    }
    return pictures;
}

}  // namespace dmbench
