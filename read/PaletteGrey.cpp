/*
 * Rewrites an indexed picture as 8-bit grey through a 256-entry lookup built from its colour
 * table, unless HasGreyRampTable finds the table already a grey ramp.
 */
#include "PaletteGrey.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace dorvane {

namespace {

// The grey level the engine reads from a colour stored as blue, green, red.
std::uint8_t GreyOf(const DibImage::Colour& c)
{
    // Plain mean with integer division: pure red (0, 0, 255) gives 85.
    return static_cast<std::uint8_t>((c[0] + c[1] + c[2]) / 3);
}

}  // namespace

bool HasGreyRampTable(const DibImage& image)
{
    const int depth = image.bitsPerPixel;
    // The table must have exactly 2^depth entries, and for depth 1 the only ramp is black, then
    // white.
    if (depth < 1 || depth > 8 || image.colourTable.size() != std::size_t{1} << depth)
        return false;
    const auto& table = image.colourTable;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const DibImage::Colour& c = table[i];
        if (c[0] != c[1] || c[1] != c[2])
            return false;
        if (i > 0 && c[0] <= table[i - 1][0])
            return false;
    }
    return table.front()[0] == 0 && table.back()[0] == 255;
}

bool PaletteToGrey(DibImage& image)
{
    const int depth = image.bitsPerPixel;
    if (image.IsEmpty() || depth > 8 || HasGreyRampTable(image))
        return true;
    // Zero-filled, so a stored number past the end of the table reads as black.
    std::array<std::uint8_t, 256> grey{};
    for (std::size_t i = 0; i < image.colourTable.size(); ++i)
        grey[i] = GreyOf(image.colourTable[i]);

    if (depth == 8) {
        // Same size: the stored numbers are replaced where they lie.
        for (int y = 0; y < image.height; ++y) {
            std::uint8_t* row = image.Row(y);
            for (int x = 0; x < image.width; ++x)
                row[x] = grey[row[x]];
        }
    } else {
        DibImage out;
        if (!out.Create(image.width, image.height, 8))
            return false;
        const int mask = (1 << depth) - 1;
        for (int y = 0; y < image.height; ++y) {
            const std::uint8_t* src = image.Row(y);
            std::uint8_t* dst = out.Row(y);
            for (int x = 0; x < image.width; ++x) {
                // Pixels are packed from the high bits of each byte. At depth 4, x = 3 gives bit
                // 12, byte 1 and shift 0, which is the low nibble.
                const int bit = depth * x;
                dst[x] = grey[(src[bit / 8] >> (8 - depth - bit % 8)) & mask];
            }
        }
        image = std::move(out);
    }
    // Entries 0 to 255 become the grey ramp, so each stored number now stands for its own grey
    // level.
    for (int i = 0; i < 256; ++i)
        image.colourTable[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                static_cast<std::uint8_t>(i), 0};
    return true;
}

}  // namespace dorvane
