#include "FallbackSafety.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "CDib.h"
#include "CcDMCode.h"
#include "CcDMRead.h"
#include "decoding/SymbolTable.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"
#include "support/TestCodewords.h"

namespace dmtest {

namespace {

struct Trap {
    const char* kind;
    PixelBuffer pixels;
    std::string message;   // empty: no message exists in the picture
};

RenderOptions DistortedOptions(std::mt19937& rng, const ModuleMatrix& modules)
{
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    RenderOptions o;
    o.moduleSize = uniform(2.5, 6.0);
    o.quietZone = 2;
    o.noiseSigma = uniform(0.0, 6.0);
    o.noiseSeed = rng();
    o.blurSigma = uniform(0.0, 0.35) * o.moduleSize;
    const double half = 0.5 * modules.rows * o.moduleSize;
    const double w = half * modules.columns / modules.rows;
    const int side = static_cast<int>(2.8 * std::max(half, w)) + 16;
    o.width = o.height = side;
    // A random convex quadrilateral around the centre: tilt, shear and spin.
    const double spin = uniform(0.0, 6.283), c = std::cos(spin), s = std::sin(spin);
    std::array<Point2, 4> q;
    const double lx[4] = {-w, -w, w, w}, ly[4] = {half, -half, -half, half};
    for (int k = 0; k < 4; ++k) {
        const double x = lx[k] * uniform(0.85, 1.15), y = ly[k] * uniform(0.85, 1.15);
        q[static_cast<size_t>(k)] = {0.5 * side + c * x - s * y, 0.5 * side + s * x + c * y};
    }
    o.corners = q;
    return o;
}

Trap MakeTrap(std::uint32_t seed)
{
    std::mt19937 rng(seed * 747796405u + 2891336453u);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    // Small symbols first: they have the fewest check codewords.
    static const int kSmallSizes[] = {0, 0, 1, 1, 2, 3, 24, 24, 25, 26, 4, 5};
    Trap trap;
    switch (seed % 4) {
    case 0: {
        // Blurred noise: blobs and edges of every size and direction.
        const int side = pick(60, 160);
        GreyImage image(side, side, 0);
        for (float& v : image.pixels)
            v = static_cast<float>(uniform(0.0, 255.0));
        GaussianBlur(image, uniform(0.0, 2.5));
        // Stretch back to full contrast.
        const auto [lo, hi] = std::minmax_element(image.pixels.begin(), image.pixels.end());
        const float a = *lo, b = std::max(*hi, a + 1.0f);
        for (float& v : image.pixels)
            v = (v - a) * 255.0f / (b - a);
        trap = {"noise", PackPixels(image, 8, RowOrder::TopDown), ""};
        break;
    }
    case 1: {
        // Bars, checks and solid blocks: straight edges and regular
        // alternation, what a finder and a timing search both like.
        const int side = pick(60, 160);
        GreyImage image(side, side, 230);
        const double period = uniform(3.0, 10.0);
        const int style = pick(0, 2);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int cx = static_cast<int>(x / period), cy = static_cast<int>(y / period);
                bool dark = style == 0 ? cx % 2 == 0 : style == 1 ? (cx + cy) % 2 == 0 : (cx * 7 + cy * 13) % 5 < 2;
                if (x < side / 6 || y < side / 6)
                    dark = true;  // an L of solid ground along two sides
                image.At(x, y) = dark ? 25.0f : 230.0f;
            }
        GaussianBlur(image, uniform(0.0, 1.5));
        AddGaussianNoise(image, uniform(0.0, 8.0), seed);
        trap = {"texture", PackPixels(image, 8, RowOrder::TopDown), ""};
        break;
    }
    case 2: {
        // A perfect finder, timing and alignment frame around random codewords.
        const int size = kSmallSizes[pick(0, 11)];
        std::vector<std::uint8_t> stream(static_cast<size_t>(dm::CodewordBufferSize(dm::kSymbolTable[size])));
        for (auto& c : stream)
            c = static_cast<std::uint8_t>(pick(0, 255));
        const BuiltSymbol symbol = BuildSymbolFromStream(size, stream);
        trap = {"random-codewords", RenderSymbol(symbol.modules, DistortedOptions(rng, symbol.modules)).pixels, ""};
        break;
    }
    default: {
        // A real message with more damaged codewords in one block than
        // correction can repair.
        std::string text;
        const int length = pick(1, 12);
        for (int i = 0; i < length; ++i)
            text += static_cast<char>('A' + pick(0, 25));
        BuiltSymbol symbol = BuildAsciiSymbol(text);
        const dm::SymbolAttributes& a = dm::kSymbolTable[symbol.sizeIndex];
        std::vector<std::uint8_t> stream = symbol.codewords;
        const int over = a.eccPerBlock / 2 + pick(1, 3);
        DamageBlock(stream, symbol.sizeIndex, 0, std::min(over, a.dataPerBlock + a.eccPerBlock), rng());
        symbol = BuildSymbolFromStream(symbol.sizeIndex, stream);
        trap = {"too-many-errors", RenderSymbol(symbol.modules, DistortedOptions(rng, symbol.modules)).pixels, text};
        break;
    }
    }
    return trap;
}

// The text of a read, or nothing when nothing was decoded.
bool ReadText(CcDMRead& reader, CDib& dib, int effort, int minModule, std::string& text, int* progress = nullptr)
{
    CcDMCode code;
    code.Initialise(1);
    code.SetMinModuleSize(minModule);
    code.SetAutoSize();
    code.SetEffort(effort);
    const int flags = reader.Read(&dib, &code);
    if (progress)
        *progress = code.GetProgress();
    if (!(flags & 1))
        return false;
    text.assign(code.GetText(), static_cast<size_t>(code.GetTextLen()));
    return true;
}

}  // namespace

SafetyTally RunSafetyBatch(std::uint32_t first, int count)
{
    SafetyTally tally;
    CcDMRead reader;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t seed = first + static_cast<std::uint32_t>(i);
        Trap trap = MakeTrap(seed);
        CDib dib;
        trap.pixels.AttachTo(dib);
        // Small modules widen the search: more candidates reach the fallback.
        const int minModule = 2 + static_cast<int>(seed / 4 % 3);
        std::string chain, fallback;
        int progress = 0;
        const bool chainRead = ReadText(reader, dib, 0, minModule, chain, &progress);
        const bool fallbackRead = ReadText(reader, dib, 1, minModule, fallback);
        ++tally.images;
        tally.located += progress >= 148;
        if (chainRead) {
            ++tally.chainTexts;
            if (chain != trap.message) {
                ++tally.chainWrong;
                tally.chainWrongCases.push_back(std::to_string(seed) + " " + trap.kind + ": " + chain);
            }
        }
        // The fallback only runs where the chain failed; a text it alone
        // produced, or one that differs from the chain's, is its own.
        if (fallbackRead && !(chainRead && fallback == chain)) {
            ++tally.fallbackTexts;
            if (fallback != trap.message) {
                ++tally.fallbackWrong;
                tally.wrongCases.push_back(std::to_string(seed) + " " + trap.kind + ": " + fallback);
            }
        }
    }
    return tally;
}

}  // namespace dmtest
