// What the read fuzzer takes from its input, in this order, and how the seed
// generator writes it:
//
//   u8   width - 1, height - 1        (1 to 256 pixels each)
//   u8   depth choice                 kDepths[value % kDepthCount], readable or not
//   u8   view flags                   kNegativePitch, kMirrorX, kMirrorY, kSetRoi,
//                                     kReadTwice, row padding (bits 5-6, 0 to 3 bytes)
//   i16  region left, top, right, bottom   (handed to SetRoi when kSetRoi is set)
//   u8   Initialise argument
//   u8   size choice                  0 SetAutoSize, 1 SetSize(rows, columns),
//                                     2 SetSize(CSize), other: neither
//   i32  Straight, ErrorCorrectionFlag, Timeout, Contrast, EdgeAdapt,
//        MinModuleSize, MaxGap, size rows, size columns, Effort
//   rest pixel bytes, stored rows first to last (missing bytes are zero)
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "FuzzInput.h"

namespace dmfuzz {

// Depths the view reads, then some it must refuse.
constexpr int kDepths[] = {1, 2, 4, 8, 16, 24, 32, 0, 3, 64};
constexpr int kDepthCount = sizeof(kDepths) / sizeof(kDepths[0]);

enum ViewFlags : int {
    kNegativePitch = 1,
    kMirrorX = 2,
    kMirrorY = 4,
    kSetRoi = 8,
    kReadTwice = 16,
};
constexpr int kRowPaddingShift = 5;

struct ReadInput {
    int width = 1;
    int height = 1;
    int depth = 8;
    int flags = 0;
    int roi[4] = {0, 0, 0, 0};
    int initialise = 1;
    int sizeChoice = 0;
    int straight = 25;
    int errorCorrection = 1;
    int timeout = 20;
    int contrast = 20;
    int edgeAdapt = 50;
    int minModuleSize = 6;
    int maxGap = 6;
    int sizeRows = 0;
    int sizeColumns = 0;
    int effort = 0;

    int RowPadding() const { return (flags >> kRowPaddingShift) & 3; }
    // Bytes per stored row; unreadable depths still get a row of whole bytes.
    int Stride() const
    {
        const int bits = depth > 0 ? depth : 8;
        return (width * bits + 7) / 8 + RowPadding();
    }

    static ReadInput Parse(ByteReader& in)
    {
        ReadInput r;
        r.width = in.U8() + 1;
        r.height = in.U8() + 1;
        r.depth = kDepths[in.U8() % kDepthCount];
        r.flags = in.U8();
        for (int& v : r.roi)
            v = in.I16();
        r.initialise = in.U8();
        r.sizeChoice = in.U8();
        for (int* v : {&r.straight, &r.errorCorrection, &r.timeout, &r.contrast, &r.edgeAdapt,
                       &r.minModuleSize, &r.maxGap, &r.sizeRows, &r.sizeColumns, &r.effort})
            *v = in.I32();
        return r;
    }

    // The header; the pixel bytes follow it.
    std::vector<std::uint8_t> Header() const
    {
        ByteWriter out;
        out.U8(width - 1);
        out.U8(height - 1);
        int depthChoice = 0;
        while (depthChoice < kDepthCount && kDepths[depthChoice] != depth)
            ++depthChoice;
        out.U8(depthChoice);
        out.U8(flags);
        for (int v : roi)
            out.I16(v);
        out.U8(initialise);
        out.U8(sizeChoice);
        for (int v : {straight, errorCorrection, timeout, contrast, edgeAdapt, minModuleSize, maxGap, sizeRows,
                      sizeColumns, effort})
            out.I32(v);
        return out.bytes;
    }
};

// The stored rows of a read input: exactly the bytes its geometry needs (so a
// read outside them is caught by AddressSanitizer), and the row pointer and
// pitch to attach them with.
struct StoredRows {
    std::vector<std::uint8_t> pixels;
    std::uint8_t* top = nullptr;
    int pitch = 0;

    StoredRows(const ReadInput& in, const ByteReader& rest)
        : pixels(static_cast<std::size_t>(in.Stride()) * in.height)
    {
        std::copy_n(rest.Rest(), std::min(pixels.size(), rest.RestSize()), pixels.begin());
        top = pixels.data();
        pitch = in.Stride();
        if (in.flags & kNegativePitch) {
            top += static_cast<std::size_t>(pitch) * (in.height - 1);
            pitch = -pitch;
        }
    }
};

}  // namespace dmfuzz
