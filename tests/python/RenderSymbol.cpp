// Draws a Data Matrix symbol, encoded by libzint, with the tests' renderer and
// writes it as a binary PGM file, for the Python module's tests:
//
//   render_symbol OUT.pgm TEXT [module=6] [rotate=0] [light] [width=W height=H]
//                 [cx=X cy=Y] [blur=SIGMA] [noise=SIGMA] [seed=N] [eci=N] [gs1]
//
// TEXT is taken byte for byte (with gs1: GS1 data with AIs in square brackets, "[01]...[10]..."). Centre (cx, cy) is in picture coordinates, y
// down. Prints the true corners, y down, one "x y" line each.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "support/SymbolRenderer.h"
#include "support/ZintEncoder.h"

namespace {

double Number(const std::string& argument)
{
    return std::strtod(argument.substr(argument.find('=') + 1).c_str(), nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: render_symbol OUT.pgm TEXT [key=value...]\n");
        return 2;
    }
    try {
        dmtest::RenderOptions options;
        dmtest::ZintOptions zint;
        double cx = -1;
        double cy = -1;
        for (int i = 3; i < argc; ++i) {
            const std::string a = argv[i];
            const std::string key = a.substr(0, a.find('='));
            if (key == "module") options.moduleSize = Number(a);
            else if (key == "rotate") options.rotationDegrees = Number(a);
            else if (key == "light") options.polarity = dmtest::Polarity::LightOnDark;
            else if (key == "width") options.width = static_cast<int>(Number(a));
            else if (key == "height") options.height = static_cast<int>(Number(a));
            else if (key == "cx") cx = Number(a);
            else if (key == "cy") cy = Number(a);
            else if (key == "blur") options.blurSigma = Number(a);
            else if (key == "noise") options.noiseSigma = Number(a);
            else if (key == "seed") options.noiseSeed = static_cast<std::uint32_t>(Number(a));
            else if (key == "eci") zint.eci = static_cast<int>(Number(a));
            else if (key == "gs1") zint.gs1 = true;
            else throw std::invalid_argument("unknown option " + a);
        }
        if (cx >= 0 && cy >= 0)
            options.centre = dmtest::Point2{cx, options.height - cy};
        const dmtest::RenderedSymbol symbol = dmtest::RenderSymbol(dmtest::ZintEncode(argv[2], zint), options);
        const dmtest::PixelBuffer& p = symbol.pixels;
        std::FILE* out = std::fopen(argv[1], "wb");
        if (!out)
            throw std::runtime_error(std::string("cannot write ") + argv[1]);
        std::fprintf(out, "P5\n%d %d\n255\n", p.width, p.height);
        for (int y = 0; y < p.height; ++y)
            std::fwrite(p.bytes.data() + static_cast<size_t>(y) * p.stride, 1, static_cast<size_t>(p.width), out);
        const bool written = std::fclose(out) == 0;
        for (const dmtest::Point2& c : symbol.corners)
            std::printf("%.2f %.2f\n", c.x, p.height - c.y);
        return written ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "render_symbol: %s\n", e.what());
        return 1;
    }
}
