/*
 * Tests the CDib view over a pixel buffer it is handed: reads on an empty or bufferless view
 * return -1, Attach sets a region whose right and bottom bounds are excluded, SetRoi refuses
 * regions beyond the image, the order of rows follows the sign of the pitch and the vertical
 * mirror, and each supported depth reads back as one grey byte.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "DMReader.h"

namespace {

// An 8-bit image whose stored byte at (column, stored row) is 10 * row + column.
std::vector<std::uint8_t> Gradient(int width, int height)
{
    // Rows are stored width bytes apart, and values wrap through the mask.
    std::vector<std::uint8_t> bits(static_cast<size_t>(width) * height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            bits[r * width + c] = static_cast<std::uint8_t>((10 * r + c) & 0xFF);
    return bits;
}

}  // namespace

TEST(CDib, EmptyViewReadsNothing)
{
    CDib dib;
    // -1 is what ReadPixel returns when there is no pixel to read.
    EXPECT_EQ(dib.ReadPixel(0, 0), -1);
    EXPECT_EQ(dib.ReadPixel(-1, -1), -1);
    const CRect r = dib.GetRoi();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 0);
    dib.Attach(nullptr, 0, 0, 0, 8);
    EXPECT_EQ(dib.ReadPixel(0, 0), -1);
    // A size without a buffer still reads nothing, and SetRoi refuses a region on it.
    dib.Attach(nullptr, 10, 10, 10, 8);
    EXPECT_EQ(dib.ReadPixel(1, 1), -1) << "no buffer, nothing to read";
    CRect roi{0, 0, 5, 5};
    EXPECT_EQ(dib.SetRoi(roi), -1);
}

TEST(CDib, AttachSetsRegionWithoutLastColumnAndRow)
{
    std::vector<std::uint8_t> bits(100 * 50, 7);
    CDib dib;
    // Attach sets the region to 0..99 by 0..49, yet column 99 and row 49 read -1: the right and
    // bottom bounds are excluded, so 98, 48 is the last readable pixel.
    dib.Attach(bits.data(), 100, 50, 100, 8);
    const CRect r = dib.GetRoi();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 99);
    EXPECT_EQ(r.bottom, 49);
    EXPECT_EQ(dib.ReadPixel(99, 0), -1);
    EXPECT_EQ(dib.ReadPixel(0, 49), -1);
    EXPECT_EQ(dib.ReadPixel(98, 48), 7);
}

TEST(CDib, SetRoiRefusesRegionsOutsideTheImage)
{
    std::vector<std::uint8_t> bits(100 * 50);
    CDib dib;
    dib.Attach(bits.data(), 100, 50, 100, 8);
    // Each region either starts at a negative coordinate or reaches a right of 100 or a bottom of
    // 50, past the 99 and 49 that Attach sets.
    const CRect bad[] = {{-1, 0, 10, 10}, {0, -1, 10, 10}, {0, 0, 100, 10}, {0, 0, 10, 50}};
    for (const CRect& r : bad)
        EXPECT_EQ(dib.SetRoi(r), -1);
    // A refused SetRoi leaves the earlier region in place.
    EXPECT_EQ(dib.GetRoi().right, 99);
    EXPECT_EQ(dib.SetRoi(CRect{0, 0, 99, 49}), 0);
    // An inverted region is stored and returns 0, but no pixel inside it can be read.
    EXPECT_EQ(dib.SetRoi(CRect{20, 20, 10, 10}), 0) << "inverted regions are stored";
    EXPECT_EQ(dib.ReadPixel(15, 15), -1) << "and read nothing";
}

TEST(CDib, RowOrderFollowsPitchAndVerticalMirror)
{
    const int w = 8, h = 5;
    auto bits = Gradient(w, h);
    CDib dib;
    // Top-down buffer: image row 0 is the last stored row (the picture's bottom).
    dib.Attach(bits.data(), w, h, w, 8);
    dib.SetRoi(CRect{0, 0, w - 1, h - 1});
    // With a positive pitch, image row 0 is stored row h - 1, so (0, 0) reads 40 and (2, 3) reads
    // stored row 1, giving 12.
    EXPECT_EQ(dib.ReadPixel(0, 0), 10 * (h - 1));
    EXPECT_EQ(dib.ReadPixel(2, 3), 10 * (h - 1 - 3) + 2);
    // The vertical mirror makes image row 0 stored row 0.
    dib.SetMirror(false, true);
    EXPECT_EQ(dib.ReadPixel(0, 0), 0);
    dib.SetMirror(true, false);
    bool mx = false, my = true;
    dib.GetMirror(mx, my);
    EXPECT_TRUE(mx);
    EXPECT_FALSE(my);
    // The horizontal mirror alone reads column w - 1 of the last stored row: 40 + 7 = 47.
    EXPECT_EQ(dib.ReadPixel(0, 0), 10 * (h - 1) + w - 1);
    // Negative pitch from the last stored row: the same picture, read bottom-up.
    dib.SetMirror(false, false);
    // A negative pitch from the last stored row makes image row y stored row y, so (3, 2) reads
    // 23.
    dib.Attach(bits.data() + (h - 1) * w, w, h, -w, 8);
    dib.SetRoi(CRect{0, 0, w - 1, h - 1});
    EXPECT_EQ(dib.ReadPixel(0, 0), 0);
    EXPECT_EQ(dib.ReadPixel(3, 2), 10 * 2 + 3);
}

TEST(CDib, EveryDepthReadsAsGrey)
{
    struct Case { int bpp; std::vector<std::uint8_t> row; int x; int grey; };
    // 24- and 32-bit pixels read their second byte (20 from 10, 20, 31). Lower depths take pixels
    // from the high bits first and shift the value to the top of the byte: for 0x1B at 2 bits,
    // pixel 1 is 01, giving 64, and pixel 3 is 11, giving 192. A 16-bit depth reads -1.
    const Case cases[] = {
        {24, {10, 20, 31}, 0, 20},
        {24, {0, 0, 0, 255, 255, 255}, 1, 255},
        {32, {10, 20, 31, 200}, 0, 20},
        {32, {0, 0, 0, 0, 90, 90, 90, 0}, 1, 90},
        {1, {0x80}, 0, 128},
        {1, {0x80}, 1, 0},
        {1, {0x01}, 7, 128},
        {2, {0x1B}, 3, 192},
        {2, {0x1B}, 1, 64},
        {4, {0x3C}, 0, 0x30},
        {4, {0x3C}, 1, 0xC0},
        {8, {0, 77}, 1, 77},
        {16, {1, 2, 3, 4}, 0, -1},
    };
    for (const Case& k : cases) {
        std::vector<std::uint8_t> bits = k.row;
        // 16 bytes hold both stored rows at the pitch of 8.
        bits.resize(16, 0);
        CDib dib;
        dib.Attach(bits.data(), 3, 2, 8, k.bpp);
        // The vertical mirror makes image row 0 the stored row holding k.row.
        dib.SetMirror(false, true);
        dib.SetRoi(CRect{0, 0, 2, 1});
        // A region of 0..2 allows only x of 0 and 1, since the right bound is excluded.
        if (k.x < 2) {
            EXPECT_EQ(dib.ReadPixel(k.x, 0), k.grey) << "depth " << k.bpp << " x " << k.x;
        } else {
            // Beyond the small region: widen the view to reach the pixel.
            CDib wide;
            // Width 9 with right bound 8 lets x reach 7, as the 1-bit case needs.
            wide.Attach(bits.data(), 9, 2, 8, k.bpp);
            wide.SetMirror(false, true);
            wide.SetRoi(CRect{0, 0, 8, 1});
            EXPECT_EQ(wide.ReadPixel(k.x, 0), k.grey) << "depth " << k.bpp << " x " << k.x;
        }
    }
}
