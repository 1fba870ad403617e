/*
 * Packs a grey image into a byte buffer at 1 to 32 bits per pixel, top-down or bottom-up. The
 * Attach methods then give CDib a start pointer and a signed pitch that both lead from the
 * picture's top row downward, whichever order the rows are stored in.
 */
#include "PixelBuffer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "CDib.h"

namespace dmtest {

std::uint8_t* PixelBuffer::AttachBits()
{
    if (rowOrder == RowOrder::TopDown || height == 0)
        return bytes.data();
    // Bottom-up storage puts image row height - 1, the top row, in the last memory row. A zero
    // height returns the buffer's start and skips a negative offset.
    return bytes.data() + static_cast<size_t>(height - 1) * static_cast<size_t>(stride);
}

int PixelBuffer::AttachPitch() const
{
    return rowOrder == RowOrder::TopDown ? stride : -stride;
}

void PixelBuffer::AttachTo(CDib& dib)
{
    dib.Attach(AttachBits(), width, height, AttachPitch(), bitsPerPixel);
}

PixelBuffer PackPixels(const GreyImage& image, int bitsPerPixel, RowOrder rowOrder)
{
    if (bitsPerPixel != 1 && bitsPerPixel != 2 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 &&
        bitsPerPixel != 32)
        throw std::invalid_argument("unsupported pixel depth");
    PixelBuffer out;
    out.width = image.width;
    out.height = image.height;
    out.bitsPerPixel = bitsPerPixel;
    out.rowOrder = rowOrder;
    // Each row rounds up to whole 32-bit words: 10 pixels at 24 bits need 30 bytes and get 32.
    out.stride = (image.width * bitsPerPixel + 31) / 32 * 4;
    // The zero fill lets the low depths OR their bits in.
    out.bytes.assign(static_cast<size_t>(out.stride) * static_cast<size_t>(image.height), 0);
    for (int y = 0; y < image.height; ++y) {
        // Memory row: top-down buffers start with the picture's top row (largest y).
        const int stored = rowOrder == RowOrder::TopDown ? image.height - 1 - y : y;
        std::uint8_t* row = out.bytes.data() + static_cast<size_t>(stored) * static_cast<size_t>(out.stride);
        for (int x = 0; x < image.width; ++x) {
            const int level = std::clamp(static_cast<int>(std::floor(image.At(x, y) + 0.5f)), 0, 255);
            switch (bitsPerPixel) {
            case 1:
            case 2:
            case 4: {
                const int bit = x * bitsPerPixel;
                const int value = level >> (8 - bitsPerPixel);
                // Pixels pack from the byte's top bit down: at 2 bits, x = 5 starts at bit 10, so
                // it lands in byte 1 shifted left by 4.
                row[bit / 8] |= static_cast<std::uint8_t>(value << (8 - bitsPerPixel - bit % 8));
                break;
            }
            case 8:
                row[x] = static_cast<std::uint8_t>(level);
                break;
            default: {
                const int bytesPerPixel = bitsPerPixel / 8;
                std::uint8_t* p = row + static_cast<size_t>(x) * bytesPerPixel;
                // For 32 bits, the fourth byte is set to 255.
                p[0] = p[1] = p[2] = static_cast<std::uint8_t>(level);
                if (bytesPerPixel == 4)
                    p[3] = 255;
                break;
            }
            }
        }
    }
    return out;
}

}  // namespace dmtest
