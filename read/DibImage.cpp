/*
 * Makes and addresses a bottom-up picture buffer whose rows are padded to 4 bytes. Create checks
 * depth and size before allocating anything; Row flips y so that callers count rows from the top;
 * AttachTo hands the engine the top row with a negative pitch.
 */
#include "DibImage.h"

#include <new>

#include "CDib.h"

namespace dorvane {

int DibImage::StrideFor(int width, int bitsPerPixel)
{
    const long long bits = static_cast<long long>(width) * bitsPerPixel;
    // Width 10 at 24 bits: 240 bits, (240 + 31) / 32 * 4 = 28 bytes.
    return static_cast<int>((bits + 31) / 32 * 4);
}

bool DibImage::Create(int w, int h, int depth)
{
    Clear();
    const bool knownDepth = depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
    if (w <= 0 || h <= 0 || !knownDepth)
        return false;
    const long long stride = (static_cast<long long>(w) * depth + 31) / 32 * 4;
    // Stride times height must fit an int, which is what the engine's pitch and row offsets use.
    if (stride > 0x7FFFFFFF / h)                 // the pitch and every row offset must fit an int
        return false;
    try {
        pixels.assign(static_cast<size_t>(stride) * h, 0);
        if (depth <= 8)
            colourTable.assign(size_t{1} << depth, Colour{0, 0, 0, 0});
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    width = w;
    height = h;
    bitsPerPixel = depth;
    return true;
}

std::uint8_t* DibImage::Row(int y)
{
    // Row 0, the top row, is the last row stored in memory.
    return pixels.data() + static_cast<size_t>(height - 1 - y) * Stride();
}

const std::uint8_t* DibImage::Row(int y) const
{
    return pixels.data() + static_cast<size_t>(height - 1 - y) * Stride();
}

void DibImage::AttachTo(CDib& dib) const
{
    if (IsEmpty()) {
        dib.Attach(nullptr, 0, 0, 0, 0);
        return;
    }
    // The view only reads; its Attach takes a plain pointer.
    dib.Attach(const_cast<std::uint8_t*>(TopRow()), width, height, Pitch(), bitsPerPixel);
}

}  // namespace dorvane
