#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DoubleImage.h"

using dorvane::DibImage;
using dorvane::DoubleImage;

namespace {

// An image whose rows, counted from the top, hold the given bytes.
DibImage Make(int width, int height, int depth, const std::vector<std::vector<int>>& rows)
{
    DibImage image;
    EXPECT_TRUE(image.Create(width, height, depth));
    for (int y = 0; y < height; ++y)
        for (size_t i = 0; i < rows[y].size(); ++i)
            image.Row(y)[i] = static_cast<std::uint8_t>(rows[y][i]);
    return image;
}

std::vector<int> RowBytes(const DibImage& image, int y, int count)
{
    return std::vector<int>(image.Row(y), image.Row(y) + count);
}

}  // namespace

// The centre of each block follows the flatter diagonal; ties take r and d.
TEST(DoubleImage, InterpolatesAlongTheFlatterDiagonal)
{
    struct Case {
        int a, r, d, e, centre;
    };
    const Case cases[] = {
        {10, 20, 30, 40, 25},     // |a-e| 30 is not below |r-d| 10
        {10, 200, 100, 12, 11},   // |a-e| 2 is below |r-d| 100
        {0, 50, 40, 10, 45},      // tie (10 and 10) takes (r+d)/2
    };
    for (const Case& c : cases) {
        const DibImage big = DoubleImage(Make(2, 2, 8, {{c.a, c.r}, {c.d, c.e}}));
        ASSERT_EQ(big.width, 4);
        ASSERT_EQ(big.height, 4);
        EXPECT_EQ(RowBytes(big, 0, 4), (std::vector<int>{c.a, (c.a + c.r) / 2, c.r, c.r}));
        EXPECT_EQ(RowBytes(big, 1, 4),
                  (std::vector<int>{(c.a + c.d) / 2, c.centre, (c.r + c.e) / 2, (c.r + c.e) / 2}));
        // The last row and column repeat the edge, as if it went on beyond.
        EXPECT_EQ(RowBytes(big, 2, 4), (std::vector<int>{c.d, (c.d + c.e) / 2, c.e, c.e}));
        EXPECT_EQ(RowBytes(big, 3, 4), (std::vector<int>{c.d, (c.d + c.e) / 2, c.e, c.e}));
    }
}

// No dark border: a uniform picture stays uniform to its last row and column
// (at every depth the enlargement handles), and a ramp keeps rising to its
// last value at the right edge and stays the same down to the bottom row.
TEST(DoubleImage, EdgesRepeatThePicturesEdge)
{
    for (const int depth : {8, 24, 32}) {
        SCOPED_TRACE(depth);
        DibImage uniform;
        ASSERT_TRUE(uniform.Create(40, 40, depth));
        for (int y = 0; y < 40; ++y)
            std::fill(uniform.Row(y), uniform.Row(y) + 40 * depth / 8, std::uint8_t{137});
        const DibImage big = DoubleImage(uniform);
        for (int y = 0; y < 80; ++y)
            EXPECT_EQ(RowBytes(big, y, 80 * depth / 8), std::vector<int>(80 * depth / 8, 137)) << "row " << y;
    }
    DibImage ramp;
    ASSERT_TRUE(ramp.Create(16, 3, 8));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 16; ++x)
            ramp.Row(y)[x] = static_cast<std::uint8_t>(16 * x + 15);
    const DibImage big = DoubleImage(ramp);
    for (int y = 0; y < 6; ++y) {
        const std::vector<int> row = RowBytes(big, y, 32);
        EXPECT_TRUE(std::is_sorted(row.begin(), row.end())) << "row " << y;
        EXPECT_EQ(row.front(), 15);
        EXPECT_EQ(row[30], 255);
        EXPECT_EQ(row[31], 255);
        EXPECT_EQ(row, RowBytes(big, 0, 32));
    }
}

// 24 bits: each colour byte is interpolated by itself; rows keep their
// top-down order and the stored rows their padding.
TEST(DoubleImage, WorksOnEachByteOfAColourPixel)
{
    const DibImage source = Make(3, 2, 24, {{10, 100, 250, 20, 0, 250, 30, 30, 30},
                                            {30, 50, 0, 40, 60, 0, 0, 0, 0}});
    const DibImage big = DoubleImage(source);
    ASSERT_EQ(big.bitsPerPixel, 24);
    ASSERT_EQ(big.width, 6);
    EXPECT_EQ(big.Stride(), 20);
    // Top row: a, (a+r)/2 for the first block, then the second block.
    EXPECT_EQ(RowBytes(big, 0, 12), (std::vector<int>{10, 100, 250, 15, 50, 250, 20, 0, 250, 25, 15, 140}));
    // Second row, first block: (a+d)/2, then the centre per byte:
    // byte 0: |10-40| 30 vs |20-30| 10 -> (20+30)/2 = 25; byte 1: |100-60| 40 vs |0-50| 50 -> 80;
    // byte 2: |250-0| 250 vs |250-0| 250, a tie -> (250+0)/2 = 125.
    EXPECT_EQ(RowBytes(big, 1, 6), (std::vector<int>{20, 75, 125, 25, 80, 125}));
}

TEST(DoubleImage, RefusesWhatItCannotEnlarge)
{
    EXPECT_TRUE(DoubleImage(DibImage()).IsEmpty());
    DibImage mono;
    ASSERT_TRUE(mono.Create(8, 8, 4));
    EXPECT_TRUE(DoubleImage(mono).IsEmpty()) << "indexed depths below 8 bits are not enlarged";

    DibImage palette = Make(2, 2, 8, {{1, 2}, {3, 4}});
    palette.colourTable[4] = {1, 2, 3, 0};
    const DibImage big = DoubleImage(palette);
    EXPECT_EQ(big.colourTable, palette.colourTable);
}
