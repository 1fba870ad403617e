#include "CDib.h"

CDib::CDib() = default;

CDib::~CDib() = default;

void CDib::Attach(void* bits, int width, int height, int pitch, int bitsPerPixel)
{
    Bits = static_cast<const std::uint8_t*>(bits);
    Width = width;
    Height = height;
    Pitch = pitch;
    BitsPerPixel = bitsPerPixel;
    // The default region leaves out the last column and row. Without a buffer
    // there is nothing to read, so the region stays empty.
    Roi = bits ? CRect{0, 0, width - 1, height - 1} : CRect{0, 0, 0, 0};
}

int CDib::SetRoi(const CRect& roi)
{
    if (!Bits || roi.left < 0 || roi.top < 0 || roi.right >= Width || roi.bottom >= Height)
        return -1;
    Roi = roi;
    return 0;
}

void CDib::SetMirror(bool mirrorX, bool mirrorY)
{
    MirrorX = mirrorX;
    MirrorY = mirrorY;
}

void CDib::GetMirror(bool& mirrorX, bool& mirrorY) const
{
    mirrorX = MirrorX;
    mirrorY = MirrorY;
}
