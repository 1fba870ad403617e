/*
 * Tests a two-dimensional byte grid: Transpose swaps the reported size and the coordinate order
 * and a second Transpose undoes it, a Resize that does not grow keeps the old bytes and clears a
 * pending transposition, and GetLevels reports a low and a high percentile level and returns their
 * midpoint.
 */
#include <gtest/gtest.h>

#include "C2DArray.h"

TEST(C2DArray, TransposeIsAFreeViewOfTheSameCells)
{
    C2DArray a(16, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 16; ++x)
            a.SetAt(x, y, static_cast<unsigned char>(x * 6 + y));
    // After transposing, the cell first written at (x, y) reads at (y, x); for example the
    // original (15, 5), which holds 95, now reads at (5, 15).
    a.Transpose();
    EXPECT_EQ(a.GetSize().cx, 6);
    EXPECT_EQ(a.GetSize().cy, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(a.GetAt(x, y), y * 6 + x);
    // A write made through the transposed view reads back at (15, 5) once the grid is transposed
    // again.
    a.SetAt(5, 15, 1);
    a.Transpose();
    EXPECT_EQ(a.GetSize().cx, 16);
    EXPECT_EQ(a.GetAt(15, 5), 1);
    EXPECT_EQ(a.GetAt(3, 2), 3 * 6 + 2);
}

TEST(C2DArray, ResizeReusesTheBufferAndClearsTransposition)
{
    C2DArray a;
    EXPECT_EQ(a.Resize(0, 0), 0) << "nothing allocated for no cells";
    ASSERT_EQ(a.Resize(4, 4), 1);
    a.Fill(9);
    a.Transpose();
    // 4 x 4 and 2 x 8 both hold 16 cells, so the fill of 9 survives, and the new size is reported
    // as given, not transposed.
    ASSERT_EQ(a.Resize(2, 8), 1);
    EXPECT_EQ(a.GetSize().cx, 2);
    EXPECT_EQ(a.GetSize().cy, 8);
    EXPECT_EQ(a.GetAt(1, 7), 9) << "bytes survive a resize that does not grow";
    ASSERT_EQ(a.Resize(10, 10), 1);
    a.Fill(3);
    EXPECT_EQ(a.GetAt(9, 9), 3);
}

TEST(C2DArray, PercentileLevels)
{
    unsigned char lo = 0, hi = 0;
    C2DArray same(5, 4);
    same.Fill(77);
    EXPECT_EQ(same.GetLevels(10, 90, lo, hi), 77);
    EXPECT_EQ(lo, 77);
    EXPECT_EQ(hi, 77);

    C2DArray tiny(3, 3);
    tiny.Fill(50);
    // This 3 x 3 grid gets the full range 0 and 255 rather than its own value 50, while the
    // 20-cell grid above got its own value; 127 is (0 + 255) / 2 truncated.
    EXPECT_EQ(tiny.GetLevels(10, 90, lo, hi), 127);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 255);

    C2DArray half(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            half.SetAt(x, y, y < 5 ? 20 : 200);
    // Half the cells are 20 and half are 200, so the 10th percentile is 20, the 90th is 200 and
    // the midpoint is (20 + 200) / 2 = 110.
    EXPECT_EQ(half.GetLevels(10, 90, lo, hi), 110);
    EXPECT_EQ(lo, 20);
    EXPECT_EQ(hi, 200);
}
