// A decoded picture kept the way the reader engine wants it: at the depth the
// file was decoded to (1, 4, 8, 16, 24 or 32 bits per pixel), rows stored
// bottom-up (the picture's last row first in memory), each row padded to a
// multiple of 4 bytes, with a colour table for the indexed depths.
//
// Attach it to the engine with AttachTo(): the view gets the top row and a
// negative pitch, so the engine's row 0 is the bottom row of the picture and
// y grows upward, the same coordinates the desktop program draws in.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CDib;

namespace dorvane {

// The largest picture read (and decoded), in pixels.
constexpr long long kMaxImagePixels = 100'000'000;

struct DibImage {
    using Colour = std::array<std::uint8_t, 4>;   // blue, green, red, 0

    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;                         // 0 while empty
    bool hasAlpha = false;                        // 32 bits only: the 4th byte is alpha
    std::vector<Colour> colourTable;              // 2^depth entries for depths <= 8, else empty
    std::vector<std::uint8_t> pixels;             // height rows of Stride() bytes, bottom-up

    // Bytes per stored row: width x depth rounded up to whole 32-bit words.
    static int StrideFor(int width, int bitsPerPixel);

    // An image of the given size and depth, every byte (pixels and colour table)
    // zero. Answers false and leaves the image empty when the sizes are not
    // positive or the memory cannot be had.
    bool Create(int width, int height, int bitsPerPixel);

    bool IsEmpty() const { return bitsPerPixel == 0; }
    int Stride() const { return StrideFor(width, bitsPerPixel); }
    int Pitch() const { return -Stride(); }       // from one picture row to the next one down
    void Clear() { *this = DibImage(); }

    // Row y counted from the top of the picture (0 = top row).
    std::uint8_t* Row(int y);
    const std::uint8_t* Row(int y) const;
    std::uint8_t* TopRow() { return IsEmpty() ? nullptr : Row(0); }
    const std::uint8_t* TopRow() const { return IsEmpty() ? nullptr : Row(0); }

    // Hands the buffer to an engine image view (top row, width, height,
    // negative pitch, depth); an empty image attaches a null buffer and zeros.
    // The image must outlive every read through the view and must not change.
    void AttachTo(CDib& dib) const;
};

}  // namespace dorvane
