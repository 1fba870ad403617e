/*
 * Builds pictures that hold a known text and reads them with the library's Reader, counting what
 * was read and what came out wrong. Every random choice for a degraded picture comes from its
 * seed, so a seed named in a wrong case rebuilds the same picture. The chain is fixed: random
 * text, then BuildAsciiSymbol, then RenderGrey with one spoil, an optional covering patch, blur
 * and noise, then ToDib. ReadForcedSizes renders clean symbols and reads them with the rows and
 * columns of a different size forced, so that any text read is counted as wrong.
 */
#include "TrapPictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>

#include "DibImage.h"
#include "Reader.h"
#include "decoding/SymbolTable.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"

namespace dmtest {

namespace {

// The order must match kSpoilNames and kSpoilCount, because a spoil is chosen by casting
// seed-derived numbers below kSpoilCount and named by indexing with that cast.
enum class Spoil { Scaled, Rotated, Sheared, Blurred, Noisy, Faint, Covered };
constexpr int kSpoilCount = 7;
const char* const kSpoilNames[kSpoilCount] = {"scaled", "rotated", "sheared", "blurred", "noisy", "faint", "covered"};

struct TrapPicture {
    std::string text;
    std::string description;
    dorvane::DibImage image;
};

// Packs the grey picture to one byte per pixel, top row first, and gives the DIB an identity grey
// palette so that pixel value i shows grey level i. Rows are copied one at a time through each
// side's own row address, so the packed stride need not match the DIB's row layout.
dorvane::DibImage ToDib(const GreyImage& grey)
{
    const PixelBuffer packed = PackPixels(grey, 8, RowOrder::TopDown);
    dorvane::DibImage image;
    image.Create(packed.width, packed.height, 8);
    for (int i = 0; i < 256; ++i)
        image.colourTable[static_cast<size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                                     static_cast<std::uint8_t>(i), 0};
    for (int y = 0; y < packed.height; ++y)
        std::memcpy(image.Row(y), packed.bytes.data() + static_cast<size_t>(y) * packed.stride,
                    static_cast<size_t>(packed.width));
    return image;
}

std::string RandomText(std::mt19937& rng, int length)
{
    // Only letters and digits, 62 of them, matching the modulus below.
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string text;
    for (int i = 0; i < length; ++i)
        text += kAlphabet[rng() % 62];
    return text;
}

TrapPicture MakeTrapPicture(std::uint32_t seed)
{
    // All draws below come from this one generator in a fixed order, so adding or moving a draw
    // changes every later picture for the same seed.
    std::mt19937 rng(seed * 2246822519u + 7u);
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    // For example, with 30 sizes, seed 65 gives size 65 % 30 = 5 and spoil (65 / 30) % 7 = 2,
    // which is Sheared.
    const int sizeIndex = static_cast<int>(seed % dm::kSymbolSizeCount);
    const Spoil spoil = static_cast<Spoil>((seed / dm::kSymbolSizeCount) % kSpoilCount);
    TrapPicture out;
    // The length runs from 1 up to the size's data codeword count, so the text is never empty.
    out.text = RandomText(rng, 1 + static_cast<int>(rng() % static_cast<unsigned>(dm::DataCodewordCount(sizeIndex))));
    const BuiltSymbol symbol = BuildAsciiSymbol(out.text, sizeIndex);

    RenderOptions o;
    o.moduleSize = 8.0;
    o.quietZone = 3;
    o.rotationDegrees = uniform(0.0, 360.0);
    o.noiseSeed = seed;
    switch (spoil) {
    case Spoil::Scaled: o.moduleSize = 8.0 * uniform(0.25, 1.0); break;
    case Spoil::Rotated: o.moduleSize = uniform(3.0, 8.0); break;
    // The corners are built by hand: half is half the symbol's height at 6 pixels a module, and
    // aspect widens x for non-square symbols. Each corner is shifted in x by shear times its y,
    // and margin pushes all corners into the picture. For a 10x10 symbol with shear 0.2: half =
    // 30, margin = 18 + 1.2 * 30 + 30 = 84, the picture is 168 square, and corner (-30, 30) lands
    // at (60, 114).
    case Spoil::Sheared: {
        const double half = 0.5 * symbol.modules.rows * 6.0, aspect = double(symbol.modules.columns) / symbol.modules.rows;
        const double shear = uniform(0.1, 0.35) * (rng() % 2 ? 1 : -1);
        const double local[4][2] = {{-half * aspect, half}, {-half * aspect, -half}, {half * aspect, -half}, {half * aspect, half}};
        std::array<Point2, 4> c;
        const double margin = 3 * 6.0 + (1 + std::abs(shear)) * half * aspect + half;
        for (int k = 0; k < 4; ++k)
            c[static_cast<size_t>(k)] = {margin + local[k][0] + shear * local[k][1], margin + local[k][1]};
        o.corners = c;
        o.width = o.height = static_cast<int>(2 * margin);
        break;
    }
    // Sigma is tied to the module size, so the blur covers the same share of a module at any
    // scale.
    case Spoil::Blurred: o.moduleSize = uniform(3.0, 8.0); o.blurSigma = uniform(0.3, 0.7) * o.moduleSize; break;
    case Spoil::Noisy: o.moduleSize = uniform(3.0, 8.0); o.noiseSigma = uniform(20.0, 60.0); break;
    // uniform returns values below 40 and the cast truncates, so the light level is 122 to 149
    // against a dark level of 110, at most 39 grey levels of contrast.
    case Spoil::Faint:
        o.darkLevel = 110;
        o.lightLevel = 110 + static_cast<int>(uniform(12.0, 40.0));
        o.noiseSigma = uniform(1.0, 4.0);
        break;
    case Spoil::Covered: break;
    }
    RenderedSymbol geometry;
    // geometry receives the rendered corners, which the Covered spoil uses to place its patch.
    GreyImage grey = RenderGrey(symbol.modules, o, geometry);
    if (spoil == Spoil::Covered) {
        // A light patch over a random part of the symbol, up to a third of each side.
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const Point2& p : geometry.corners)
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        // The patch spans 10 to 35 percent of the corners' bounding box on each side. Starting x0
        // and y0 no later than max minus the patch size keeps it inside that box.
        const double w = (maxX - minX) * uniform(0.1, 0.35), h = (maxY - minY) * uniform(0.1, 0.35);
        const double x0 = uniform(minX, maxX - w), y0 = uniform(minY, maxY - h);
        // The loop bounds clip the patch to the picture.
        for (int y = std::max(0, int(y0)); y < std::min(grey.height, int(y0 + h)); ++y)
            for (int x = std::max(0, int(x0)); x < std::min(grey.width, int(x0 + w)); ++x)
                grey.At(x, y) = static_cast<float>(o.lightLevel);
    }
    // Blur and noise come after the patch, so the patch is spoilt the same way as the rest of the
    // picture.
    GaussianBlur(grey, o.blurSigma);
    AddGaussianNoise(grey, o.noiseSigma, o.noiseSeed);
    out.image = ToDib(grey);
    // The description has the form "seed spoil rowsxcolumns" and heads each wrongCases entry.
    const dm::SymbolAttributes& a = dm::kSymbolTable[sizeIndex];
    out.description = std::to_string(seed) + " " + kSpoilNames[static_cast<int>(spoil)] + " "
                      + std::to_string(a.rows) + "x" + std::to_string(a.columns);
    return out;
}

// Every call counts one picture. Only a decoded result counts as read, and only the first symbol's
// bytes are compared with the expected text.
void Tally(TrapTally& tally, const dorvane::ReadResult& r, const std::string& expected, const std::string& description)
{
    ++tally.pictures;
    if (!r.Decoded())
        return;
    ++tally.read;
    const std::string& text = r.symbols.front().bytes;
    if (text != expected) {
        ++tally.wrong;
        tally.wrongCases.push_back(description + ": " + text);
    }
}

}  // namespace

// One Reader and one set of options serve every seed from first through first + count - 1.
TrapTally ReadDegradedPictures(std::uint32_t first, int count, bool tryHarder, int timeout)
{
    TrapTally tally;
    dorvane::Reader reader;
    dorvane::ReadOptions options;
    options.timeout = timeout;
    options.tryHarder = tryHarder;
    for (std::uint32_t seed = first; seed < first + static_cast<std::uint32_t>(count); ++seed) {
        const TrapPicture picture = MakeTrapPicture(seed);
        Tally(tally, reader.Read(picture.image, options), picture.text, picture.description);
    }
    return tally;
}

TrapTally ReadForcedSizes(int others, bool tryHarder, int timeout)
{
    TrapTally tally;
    dorvane::Reader reader;
    for (int forced = 0; forced < dm::kSymbolSizeCount; ++forced) {
        for (int k = 1; k <= others; ++k) {
            // Steps of 7 through the size table pick the drawn size. When 7k is a multiple of the
            // size count, drawn equals forced and the pair is skipped; with 30 sizes, forced 3 and
            // k 1 give drawn 10.
            const int drawn = (forced + k * 7) % dm::kSymbolSizeCount;
            if (drawn == forced)
                continue;
            // The generator is seeded from forced and k, so each pair always gets the same text.
            std::mt19937 rng(static_cast<unsigned>(forced * 100 + k));
            // The text is as long as the drawn size's data codeword count.
            const std::string text = RandomText(rng, dm::DataCodewordCount(drawn));
            RenderOptions o;
            o.moduleSize = 6.0;
            RenderedSymbol geometry;
            const GreyImage grey = RenderGrey(BuildAsciiSymbol(text, drawn).modules, o, geometry);
            dorvane::ReadOptions settings;
            settings.timeout = timeout;
            settings.tryHarder = tryHarder;
            settings.rows = dm::kSymbolTable[forced].rows;
            settings.columns = dm::kSymbolTable[forced].columns;
            const dorvane::ReadResult out = reader.Read(ToDib(grey), settings);
            const dm::SymbolAttributes& a = dm::kSymbolTable[drawn];
            // RandomText never produces this expected text, so every decoded result is tallied as
            // both read and wrong.
            Tally(tally, out, std::string("\x01 no text is right"),
                  "forced " + std::to_string(settings.rows) + "x" + std::to_string(settings.columns) + " on "
                      + std::to_string(a.rows) + "x" + std::to_string(a.columns));
        }
    }
    return tally;
}

}  // namespace dmtest
