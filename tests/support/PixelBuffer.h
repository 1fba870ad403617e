// A packed pixel buffer in one of the depths the engine reads, with rows
// padded to 4 bytes and stored top-down or bottom-up, and what to hand to
// CDib::Attach so that the engine sees the picture upright.
#pragma once

#include <cstdint>
#include <vector>

#include "GreyImage.h"

class CDib;

namespace dmtest {

enum class RowOrder { TopDown, BottomUp };

struct PixelBuffer {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 8;
    int stride = 0;              // bytes per stored row, always positive
    RowOrder rowOrder = RowOrder::TopDown;

    // First byte of the picture's top row, and the step to the next row down
    // (negative for a bottom-up buffer): y = 0 is then the picture's bottom row.
    std::uint8_t* AttachBits();
    int AttachPitch() const;
    void AttachTo(CDib& dib);
};

// Packs grey levels (rounded, clamped to 0..255) into 1, 2, 4, 8, 24 or 32
// bits per pixel. Low depths keep the top bits of the level, so 1 bit is
// on for levels from 128; 24 and 32 bits repeat the level in every colour.
// Throws std::invalid_argument for any other depth.
PixelBuffer PackPixels(const GreyImage& image, int bitsPerPixel, RowOrder rowOrder);

}  // namespace dmtest
