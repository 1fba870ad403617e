/*
 * Builds trap pictures from a seed. MakeTrapScene seeds a Mersenne Twister from the seed, takes
 * the kind as seed mod kTrapKindCount and hands the scene to one painter per kind, and each
 * painter draws all its random choices from that single generator in a fixed order, so a seed
 * always gives the same picture. The symbol kinds take the size from seed / kTrapKindCount and
 * paint their module matrix through PaintModules, while the clutter kinds paint over a random
 * canvas. Every painter writes a description, and damaged or partial symbols also keep their
 * message in original. TrapTally counts what a reader returned for each scene and merges tallies
 * from several runs.
 */
#include "TrapScenes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>

#include "decoding/SymbolTable.h"
#include "support/PhotoRenderer.h"
#include "support/RandomScenes.h"
#include "support/SizeAttributes.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolLayout.h"
#include "support/TestCodewords.h"

namespace dmtest {

namespace {

// Indexed by the TrapKind value in TrapKindName, so the order must match the enum.
const char* const kKindNames[kTrapKindCount] = {"random-field", "damaged-symbol", "texture", "text-lines",
                                                "grid",         "checkerboard",   "partial-symbol"};

std::string SizeName(int sizeIndex)
{
    const dm::SymbolAttributes& a = Attributes(sizeIndex);
    return std::to_string(a.rows) + "x" + std::to_string(a.columns);
}

// Blur and noise as a camera or scanner adds them.
void Finish(GreyImage& image, std::mt19937& rng)
{
    GaussianBlur(image, Uniform(rng, 0.0, 0.8));
    AddGaussianNoise(image, Uniform(rng, 0.0, 6.0), static_cast<std::uint32_t>(rng()));
}

// A module matrix painted at a random module size, turn, mirror, polarity and
// tilt, with a quiet zone of 1 to 4 modules, on a canvas of its own.
GreyImage PaintModules(const ModuleMatrix& m, std::mt19937& rng, std::string& description)
{
    const double longest = std::max(m.rows, m.columns);
    // Module size is 2 to 7 px, capped so the longest side stays near 420 px and floored at 1.5
    // px: with 144 modules the cap is 420/144 ≈ 2.92, while with 10 modules it is 42 and has no
    // effect.
    const double module = std::min(Uniform(rng, 2.0, 7.0), std::max(1.5, 420.0 / longest));
    const double degrees = Uniform(rng, 0.0, 360.0);
    const bool mirror = rng() % 5 == 0;
    PaintOptions o;
    o.corners = PlaceSymbol(m, {0, 0}, module, degrees, mirror);
    // Keystone: the side between corners 2 and 3 shrinks.
    const double keystone = rng() % 3 == 0 ? Uniform(rng, 0.0, 0.25) : 0.0;
    // Two pictures in three draw a keystone of 0, which leaves the corners unchanged. The shrink
    // happens before CanvasAround, so the canvas is sized around the final corners.
    ShrinkFarSide(o.corners, keystone);
    o.polarity = rng() % 4 == 0 ? Polarity::LightOnDark : Polarity::DarkOnLight;
    o.darkLevel = static_cast<int>(Uniform(rng, 10, 80));
    o.lightLevel = static_cast<int>(Uniform(rng, 170, 250));
    o.quietZone = 1 + static_cast<int>(rng() % 4);
    o.supersample = 2;
    // Margin is the quiet zone in pixels plus 2 to 20 px of extra ground, e.g. a quiet zone of 3
    // with 4 px modules gives 12 + 2..20 px on each side.
    const double gap = o.quietZone * module + Uniform(rng, 2, 20);
    // The canvas starts at the light level, so the quiet zone and margin match the symbol's light
    // modules.
    GreyImage canvas = CanvasAround(o.corners, {gap, gap, gap, gap}, static_cast<float>(o.lightLevel));
    PaintSymbol(canvas, m, o);
    // substr(0, 4) cuts to_string's six decimals down to something like "2.91".
    description += " module " + std::to_string(module).substr(0, 4) + " turn " + std::to_string(int(degrees)) +
                   (mirror ? " mirrored" : "") + (o.polarity == Polarity::LightOnDark ? " light-on-dark" : "");
    // Blur and noise are added after painting so the blur spreads across module edges.
    Finish(canvas, rng);
    return canvas;
}

// A pattern given in its own frame (u, v in pixels), turned by degrees and
// painted over the whole canvas with 2 x 2 samples per pixel.
void PaintPattern(GreyImage& image, double degrees, const std::function<float(double, double)>& level)
{
    // Each pixel's sample point is turned into the pattern's frame with (c·x + s·y, −s·x + c·y)
    // before level is called.
    const double a = degrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            float sum = 0;
            for (int j = 0; j < 2; ++j)
                for (int k = 0; k < 2; ++k) {
                    // Four samples at quarter offsets inside the pixel, averaged through the
                    // factor 0.25 below.
                    const double px = x + 0.25 + 0.5 * k, py = y + 0.25 + 0.5 * j;
                    sum += level(c * px + s * py, -s * px + c * py);
                }
            image.At(x, y) = 0.25f * sum;
        }
}

int Floor(double v)
{
    // std::floor rather than a cast: a cast truncates toward zero, so −0.5 would give 0 and the
    // cell at index 0 would be twice as wide where frame coordinates turn negative.
    return static_cast<int>(std::floor(v));
}

GreyImage RandomSizeCanvas(std::mt19937& rng, float ground)
{
    // Width and height are drawn independently, each from 160 to 519 px.
    return GreyImage(160 + static_cast<int>(rng() % 360), 160 + static_cast<int>(rng() % 360), ground);
}

TrapScene RandomField(TrapScene scene, std::mt19937& rng)
{
    // Dividing by the kind count makes successive seeds of one kind step through the sizes: seeds
    // 0, 7 and 14 give size indices 0, 1 and 2.
    const int sizeIndex = static_cast<int>((scene.seed / kTrapKindCount) % kBuilderSizeCount);
    const dm::SymbolAttributes& a = Attributes(sizeIndex);
    // Random cells the size of the mapping matrix; AddFinderPatterns then puts a real finder and
    // timing frame around them.
    ModuleMatrix mapping(dm::MappingRows(a), dm::MappingColumns(a));
    const double density = Uniform(rng, 0.3, 0.7);
    for (std::uint8_t& cell : mapping.cells)
        cell = Uniform(rng, 0, 1) < density ? 1 : 0;
    scene.description = SizeName(sizeIndex) + " frame, density " + std::to_string(density).substr(0, 4);
    scene.image = PaintModules(AddFinderPatterns(sizeIndex, mapping), rng, scene.description);
    return scene;
}

TrapScene DamagedSymbol(TrapScene scene, std::mt19937& rng)
{
    const int sizeIndex = static_cast<int>((scene.seed / kTrapKindCount) % kBuilderSizeCount);
    const dm::SymbolAttributes& a = Attributes(sizeIndex);
    scene.original = RandomText(rng, DataCapacity(sizeIndex));
    std::vector<std::uint8_t> stream = BuildAsciiSymbol(scene.original, sizeIndex).codewords;
    // Each block can repair eccPerBlock / 2 changed codewords; every block
    // damaged gets more than that. Either every block or one of them.
    const int repairable = a.eccPerBlock / 2;
    const bool everyBlock = rng() % 2 == 0;
    // Drawn even when everyBlock is set, so the later draws come from the same point in the
    // sequence either way.
    const int only = static_cast<int>(rng() % static_cast<unsigned>(a.blocks));
    int changed = 0;
    for (int block = 0; block < a.blocks; ++block) {
        if (!everyBlock && block != only)
            continue;
        // count runs from repairable + 1 to eccPerBlock: with eccPerBlock 12, repairable is 6 and
        // count is 7 to 12.
        const int count = repairable + 1 + static_cast<int>(rng() % static_cast<unsigned>(a.eccPerBlock - repairable));
        DamageBlock(stream, sizeIndex, block, count, static_cast<std::uint32_t>(rng()));
        changed += count;
    }
    scene.description = SizeName(sizeIndex) + ", " + std::to_string(changed) + " codewords changed in " +
                        (everyBlock ? "every block" : "block " + std::to_string(only)) + " of " +
                        std::to_string(a.blocks) + " (each repairs " + std::to_string(repairable) + ")";
    // The symbol is rebuilt from the damaged stream, so its frame stays intact and only codewords
    // differ.
    scene.image = PaintModules(BuildSymbolFromStream(sizeIndex, stream).modules, rng, scene.description);
    return scene;
}

TrapScene Texture(TrapScene scene, std::mt19937& rng)
{
    scene.image = RandomSizeCanvas(rng, static_cast<float>(Uniform(rng, 60, 220)));
    GreyImage& image = scene.image;
    const double largest = Uniform(rng, 6, 48);
    // About three blocks per largest² of area: a 400 × 300 canvas with largest 20 gets
    // 3·120000/400 = 900 blocks.
    const int blocks = static_cast<int>(3.0 * image.width * image.height / (largest * largest));
    for (int i = 0; i < blocks; ++i) {
        const int w = 2 + static_cast<int>(Uniform(rng, 0, largest)), h = 2 + static_cast<int>(Uniform(rng, 0, largest));
        const int x0 = static_cast<int>(rng() % static_cast<unsigned>(image.width));
        const int y0 = static_cast<int>(rng() % static_cast<unsigned>(image.height));
        const auto level = static_cast<float>(Uniform(rng, 0, 255));
        // Blocks that start near the right or bottom edge are clipped by the min.
        for (int y = y0; y < std::min(image.height, y0 + h); ++y)
            for (int x = x0; x < std::min(image.width, x0 + w); ++x)
                image.At(x, y) = level;
    }
    scene.description = std::to_string(blocks) + " blocks up to " + std::to_string(int(largest)) + " px";
    Finish(image, rng);
    return scene;
}

TrapScene TextLines(TrapScene scene, std::mt19937& rng)
{
    // The ground of 0 is irrelevant because PaintPattern writes every pixel.
    scene.image = RandomSizeCanvas(rng, 0);
    const double height = Uniform(rng, 5, 22), width = 0.6 * height, pitch = 1.5 * height;
    // Half of the pictures keep the lines within 8 degrees of level, and the other half may turn
    // any way.
    const double degrees = rng() % 2 ? Uniform(rng, -8, 8) : Uniform(rng, 0, 360);
    const float ink = static_cast<float>(Uniform(rng, 0, 90)), paper = static_cast<float>(Uniform(rng, 170, 250));
    // 64 glyphs of 5 x 7 dots; a space every few glyphs.
    std::vector<std::uint64_t> glyphs(64);
    for (std::uint64_t& g : glyphs)
        g = (static_cast<std::uint64_t>(rng()) << 32 | rng()) & ((std::uint64_t(1) << 35) - 1);
    const std::uint32_t salt = rng();
    PaintPattern(scene.image, degrees, [&](double u, double v) {
        // Glyph cells advance by 1.2 × width, so 0.2 × width of paper separates glyphs, and lines
        // advance by 1.5 × height.
        const int line = Floor(v / pitch), cell = Floor(u / (1.2 * width));
        const double inLine = v - line * pitch, inCell = u - cell * 1.2 * width;
        if (inLine >= height || inCell >= width)
            return paper;
        // The hash depends only on line, cell and salt, so all samples within one cell agree on
        // its glyph and on whether it is a space.
        const std::uint32_t h = (static_cast<std::uint32_t>(line) * 73856093u) ^ (static_cast<std::uint32_t>(cell) * 19349663u) ^ salt;
        if (h % 7 == 0)
            return paper;   // a space between words
        // inCell < width keeps the dot index below 5; the min only guards against rounding at that
        // edge.
        const int dotX = std::min(4, Floor(inCell / width * 5)), dotY = std::min(6, Floor(inLine / height * 7));
        // Bit dotY·5 + dotX of the chosen glyph decides ink or paper.
        return (glyphs[h % 64] >> (dotY * 5 + dotX)) & 1 ? ink : paper;
    });
    scene.description = "glyphs " + std::to_string(height).substr(0, 4) + " px high, turn " + std::to_string(int(degrees));
    Finish(scene.image, rng);
    return scene;
}

TrapScene Grid(TrapScene scene, std::mt19937& rng)
{
    scene.image = RandomSizeCanvas(rng, 0);
    // Line thickness ranges from 1 px to half the spacing.
    const double spacing = Uniform(rng, 3, 30), thickness = Uniform(rng, 1, 0.5 * spacing);
    const bool both = rng() % 4 != 0;
    const double degrees = Uniform(rng, 0, 360);
    float line = static_cast<float>(Uniform(rng, 0, 90)), ground = static_cast<float>(Uniform(rng, 170, 250));
    // One grid in three swaps the levels, giving light lines on dark ground.
    if (rng() % 3 == 0)
        std::swap(line, ground);
    PaintPattern(scene.image, degrees, [&](double u, double v) {
        // A point is on a line when it lies within thickness past a multiple of spacing along that
        // axis.
        const bool onU = u - Floor(u / spacing) * spacing < thickness;
        const bool onV = v - Floor(v / spacing) * spacing < thickness;
        return onU || (both && onV) ? line : ground;
    });
    scene.description = "spacing " + std::to_string(spacing).substr(0, 4) + " line " +
                        std::to_string(thickness).substr(0, 4) + (both ? " both ways" : " one way");
    Finish(scene.image, rng);
    return scene;
}

TrapScene Checkerboard(TrapScene scene, std::mt19937& rng)
{
    scene.image = RandomSizeCanvas(rng, 0);
    const double cell = Uniform(rng, 2, 10);
    const double degrees = Uniform(rng, 0, 360);
    // One board in three is exact; the others flip up to a quarter of their cells.
    const double flips = rng() % 3 == 0 ? 0.0 : Uniform(rng, 0.0, 0.25);
    // Half of them get a solid L along two sides of a patch of cells: the
    // patch then has a finder and alternating sides like a symbol's frame,
    // with a checkerboard (or nearly one) for data.
    const bool framed = rng() % 2 == 0;
    const int patchRows = 8 + static_cast<int>(rng() % 40), patchColumns = 8 + static_cast<int>(rng() % 40);
    const float dark = static_cast<float>(Uniform(rng, 0, 90)), light = static_cast<float>(Uniform(rng, 170, 250));
    const std::uint32_t salt = rng();
    // The flip share is scaled to 2³², so a 32-bit hash below flipLimit flips its cell with
    // probability flips.
    const double flipLimit = flips * 4294967296.0;
    PaintPattern(scene.image, degrees, [&](double u, double v) {
        // Indices are offset by 4 cells, so the framed patch starts 4 cells into the pattern frame
        // with light ground before it.
        const int c = Floor(u / cell) - 4, r = Floor(v / cell) - 4;
        if (framed) {
            if (r < 0 || c < 0 || r >= patchRows || c >= patchColumns)
                return light;
            // Row 0 and column 0 of the patch form the solid L.
            if (r == 0 || c == 0)
                return dark;
        }
        bool on = ((r + c) & 1) != 0;
        const std::uint32_t h = (static_cast<std::uint32_t>(r) * 2654435761u) ^ (static_cast<std::uint32_t>(c) * 40503u) ^ salt;
        // The multiply wraps modulo 2³² to mix the hash. Flips apply only where r and c are both
        // positive, so the L stays solid, and unframed boards are disturbed only in that quadrant
        // of the frame.
        if (static_cast<double>(h * 2246822519u) < flipLimit && r > 0 && c > 0)
            on = !on;
        return on ? dark : light;
    });
    scene.description = "cells " + std::to_string(cell).substr(0, 4) + ", flips " + std::to_string(flips).substr(0, 4) +
                        (framed ? ", framed " + std::to_string(patchRows) + "x" + std::to_string(patchColumns) : "");
    Finish(scene.image, rng);
    return scene;
}

TrapScene PartialSymbol(TrapScene scene, std::mt19937& rng)
{
    const int sizeIndex = static_cast<int>((scene.seed / kTrapKindCount) % kBuilderSizeCount);
    scene.original = RandomText(rng, DataCapacity(sizeIndex));
    scene.description = SizeName(sizeIndex);
    const GreyImage whole = PaintModules(BuildAsciiSymbol(scene.original, sizeIndex).modules, rng, scene.description);
    // Keep 35 to 65 % of the picture's width or height, from one side; the
    // symbol fills most of it, so about as much of the symbol is lost.
    const double keep = Uniform(rng, 0.35, 0.65);
    // Side 0 keeps the left part, 1 the right, 2 the top and 3 the bottom.
    const int side = static_cast<int>(rng() % 4);
    const bool cut = rng() % 2 == 0;
    // At least 8 px are kept whatever keep is drawn.
    const int w = side < 2 ? std::max(8, static_cast<int>(keep * whole.width)) : whole.width;
    const int h = side < 2 ? whole.height : std::max(8, static_cast<int>(keep * whole.height));
    const int x0 = side == 1 ? whole.width - w : 0, y0 = side == 3 ? whole.height - h : 0;
    if (cut) {
        scene.image = GreyImage(w, h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                scene.image.At(x, y) = whole.At(x0 + x, y0 + y);
    } else {
        // Covered instead: a patch of light ground over the rest.
        scene.image = whole;
        // Unlike the rest of the picture, the covering patch gets no Finish, so it stays flat and
        // free of noise.
        const float paper = static_cast<float>(Uniform(rng, 170, 250));
        for (int y = 0; y < whole.height; ++y)
            for (int x = 0; x < whole.width; ++x)
                if (x < x0 || x >= x0 + w || y < y0 || y >= y0 + h)
                    scene.image.At(x, y) = paper;
    }
    scene.description += std::string(cut ? ", cut to " : ", covered but ") + std::to_string(int(100 * keep)) +
                         " % from side " + std::to_string(side);
    return scene;
}

}  // namespace

const char* TrapKindName(TrapKind kind)
{
    return kKindNames[static_cast<int>(kind)];
}

TrapScene MakeTrapScene(std::uint32_t seed)
{
    // The seed is scrambled before seeding so that neighbouring seeds do not start the generator
    // from neighbouring states; the result is still fixed for each seed.
    std::mt19937 rng(seed * 2654435761u + 0x9e3779b9u);
    TrapScene scene;
    scene.seed = seed;
    scene.kind = static_cast<TrapKind>(seed % kTrapKindCount);
    switch (scene.kind) {
    case TrapKind::RandomField: return RandomField(std::move(scene), rng);
    case TrapKind::DamagedSymbol: return DamagedSymbol(std::move(scene), rng);
    case TrapKind::Texture: return Texture(std::move(scene), rng);
    case TrapKind::TextLines: return TextLines(std::move(scene), rng);
    case TrapKind::Grid: return Grid(std::move(scene), rng);
    case TrapKind::Checkerboard: return Checkerboard(std::move(scene), rng);
    case TrapKind::PartialSymbol: return PartialSymbol(std::move(scene), rng);
    }
    // Reached only for a kind outside the seven cases, and then returns the scene with no image.
    return scene;
}

void TrapTally::Add(const TrapScene& scene, const std::vector<std::string>& texts)
{
    ++pictures;
    // read counts pictures that returned any text, not the number of texts.
    if (!texts.empty())
        ++read;
    for (const std::string& text : texts) {
        // A text equal to original counts apart from wrong reads; when original is empty, every
        // text counts as wrong.
        if (!scene.original.empty() && text == scene.original) {
            ++readDespiteDamage;
            continue;
        }
        ++wrong;
        wrongCases.push_back(std::to_string(scene.seed) + " " + TrapKindName(scene.kind) + " " + scene.description +
                             ": \"" + text + "\"");
    }
}

void TrapTally::Merge(const TrapTally& other)
{
    pictures += other.pictures;
    read += other.read;
    wrong += other.wrong;
    readDespiteDamage += other.readDespiteDamage;
    // Wrong cases are appended after this tally's own, in the order they were recorded.
    wrongCases.insert(wrongCases.end(), other.wrongCases.begin(), other.wrongCases.end());
}

}  // namespace dmtest
