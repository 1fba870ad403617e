// The fixed pictures the readers are timed on: 8-bit grey, rows stored top
// down, each with the text it must read to (empty when there is no symbol).
// Every reader gets exactly these bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dmbench {

struct BenchImage {
    std::string name;
    int width = 0;
    int height = 0;
    int stride = 0;                       // bytes per row, positive: the first row is the top row
    std::vector<std::uint8_t> pixels;
    std::string expected;                 // exact bytes of the message; empty: no symbol

    double Megapixels() const { return static_cast<double>(width) * height / 1e6; }
};

// One ASCII symbol of the given size (rows = columns) drawn into a picture of
// width x height: modules of modulePixels, turned counterclockwise by degrees,
// centred, lightly blurred and with a little noise so that edges are not ideal.
BenchImage MakeSymbolImage(const std::string& name, int symbolSize, double modulePixels, double degrees,
                           int width, int height, const std::string& text);

// No symbol, but dense texture: blocks of random size and grey level with sharp
// edges, so that every scan line finds many edges and many of them are long
// enough to be followed. The same seed gives the same picture at any size.
BenchImage MakeBusyTexture(const std::string& name, int width, int height, std::uint32_t seed = 7);

// The busy texture of MakeBusyTexture with one symbol pasted at its centre,
// inside a plain quiet zone of two modules: the symbol of MakeSymbolImage
// (24 x 24 modules of 6 pixels, turned by 10 degrees) among clutter.
BenchImage MakeSymbolInTexture(const std::string& name, int width, int height, const std::string& text);

// The pictures dmbench times one by one: one symbol upright and turned, a
// larger symbol, and texture without a symbol at two sizes.
std::vector<BenchImage> TimedPictures();

// How the cost grows with the area: the symbol in a busy texture and the
// texture alone at about 0.3, 1.2, 3 and 12 megapixels.
std::vector<BenchImage> ScalePictures();

}  // namespace dmbench
