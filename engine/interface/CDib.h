// Non-owning view onto a caller's pixel buffer, with a region of interest and
// mirroring. y grows upward from the picture's bottom row for a buffer
// attached top-down (first row pointer, positive pitch).
#pragma once

#include <cstddef>
#include <cstdint>

#include "DMTypes.h"

class CDib {
public:
    CDib();
    virtual ~CDib();

    void Attach(void* bits, int width, int height, int pitch, int bitsPerPixel);
    int SetRoi(const CRect& roi);                                     // 0 stored, -1 refused
    CRect GetRoi() const { return Roi; }
    void SetMirror(bool mirrorX, bool mirrorY);
    void GetMirror(bool& mirrorX, bool& mirrorY) const;
    int ReadPixel(int x, int y) const;                                // 0..255, or -1
    // ReadPixel for a view known to hold Depth bits per pixel (1, 2, 4, 8,
    // 24 or 32): loops over many pixels pick the depth once, not per pixel.
    template <int Depth>
    int ReadPixelOfDepth(int x, int y) const;

    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    int GetBitsPerPixel() const { return BitsPerPixel; }
    // Row `y` (0 at the bottom, as for ReadPixel) of an 8-bit view that is
    // not mirrored left to right, for readers that scan rows in place;
    // nullptr for any other view or a row outside the picture. Read only.
    const std::uint8_t* GreyRow(int y) const
    {
        if (BitsPerPixel != 8 || MirrorX || !Bits || y < 0 || y >= Height)
            return nullptr;
        const int sr = MirrorY ? y : Height - 1 - y;
        return Bits + static_cast<std::ptrdiff_t>(Pitch) * sr;
    }

private:
    int Width = -1;
    int Height = -1;
    int Pitch = 0;
    int BitsPerPixel = 0;
    const std::uint8_t* Bits = nullptr;
    bool MirrorX = false;
    bool MirrorY = false;
    CRect Roi = {0, 0, 0, 0};
};

// Inline: the scans call this for every pixel they touch.
template <int Depth>
inline int CDib::ReadPixelOfDepth(int x, int y) const
{
    if (x < Roi.left || x >= Roi.right || y < Roi.top || y >= Roi.bottom)
        return -1;
    const int sx = MirrorX ? Width - 1 - x : x;
    const int sr = MirrorY ? y : Height - 1 - y;
    const std::uint8_t* row = Bits + static_cast<std::ptrdiff_t>(Pitch) * sr;
    if constexpr (Depth == 8) {
        return row[sx];
    } else if constexpr (Depth == 24 || Depth == 32) {
        const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(Depth / 8) * sx;
        return (p[0] + p[1] + p[2]) / 3;
    } else if constexpr (Depth == 1 || Depth == 2 || Depth == 4) {
        const int bit = Depth * sx;
        const unsigned byte = row[bit / 8];
        const unsigned shifted = (byte << (bit % 8)) & 0xFFu;
        return static_cast<int>(shifted & (0xFFu << (8 - Depth)) & 0xFFu);
    } else {
        return -1;
    }
}

inline int CDib::ReadPixel(int x, int y) const
{
    switch (BitsPerPixel) {
    case 8:
        return ReadPixelOfDepth<8>(x, y);
    case 24:
        return ReadPixelOfDepth<24>(x, y);
    case 32:
        return ReadPixelOfDepth<32>(x, y);
    case 1:
        return ReadPixelOfDepth<1>(x, y);
    case 2:
        return ReadPixelOfDepth<2>(x, y);
    case 4:
        return ReadPixelOfDepth<4>(x, y);
    default:
        return -1;
    }
}
