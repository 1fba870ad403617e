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
    CRect GetRoi() const;
    void SetMirror(bool mirrorX, bool mirrorY);
    void GetMirror(bool& mirrorX, bool& mirrorY) const;
    int ReadPixel(int x, int y) const;                                // 0..255, or -1

    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    int GetBitsPerPixel() const { return BitsPerPixel; }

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
inline int CDib::ReadPixel(int x, int y) const
{
    if (x < Roi.left || x >= Roi.right || y < Roi.top || y >= Roi.bottom)
        return -1;
    const int sx = MirrorX ? Width - 1 - x : x;
    const int sr = MirrorY ? y : Height - 1 - y;
    const std::uint8_t* row = Bits + static_cast<std::ptrdiff_t>(Pitch) * sr;
    switch (BitsPerPixel) {
    case 8:
        return row[sx];
    case 24: {
        const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(3) * sx;
        return (p[0] + p[1] + p[2]) / 3;
    }
    case 32: {
        const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(4) * sx;
        return (p[0] + p[1] + p[2]) / 3;
    }
    case 1:
    case 2:
    case 4: {
        const int bit = BitsPerPixel * sx;
        const unsigned byte = row[bit / 8];
        const unsigned shifted = (byte << (bit % 8)) & 0xFFu;
        return static_cast<int>(shifted & (0xFFu << (8 - BitsPerPixel)) & 0xFFu);
    }
    default:
        return -1;
    }
}
