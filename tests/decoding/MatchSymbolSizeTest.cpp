#include <gtest/gtest.h>

#include "decoding/SymbolTable.h"
#include "decoding/MatchSymbolSize.h"

TEST(MatchSymbolSize, EveryTableSizeMatchesItself)
{
    for (int i = 0; i < dm::kSymbolSizeCount; ++i)
        EXPECT_EQ(dm::decoding::MatchSymbolSize(dm::kSymbolTable[i].rows, dm::kSymbolTable[i].columns), i) << i;
}

TEST(MatchSymbolSize, NearestSizeWithinItsTolerance)
{
    struct Case {
        int rows, cols, index;
    };
    const Case cases[] = {
        {17, 17, 3},    // 16 x 16 is the first row with sum 2
        {15, 15, 2},    // 14 x 14
        {11, 11, 0},    // tie 10 x 10 / 12 x 12: the first row wins
        {34, 33, 9},    // 32 x 32 within tolerance 2
        {31, 34, 9},
        {39, 38, 11},   // 40 x 40
        {100, 100, 19}, // 96 x 96 (sum 8) before 104 x 104 (sum 8)
        {150, 150, 23}, // 144 x 144 within tolerance 6
        {8, 20, 24},    // rectangle columns may deviate by 2
        {9, 16, 24},
        {16, 46, 29},
        {12, 34, 27},
        {10, 20, -1},   // nearest 8 x 18, but rows deviate by 2 > 1
        {16, 45, -1},   // 16 x 48 with 3 columns off
        {8, 21, -1},
        {37, 41, -1},   // 36 x 36 / 40 x 40 with one side out of tolerance
        {151, 151, -1},
        {18, 8, -1},    // transposed rectangle
        {0, 0, -1},     // no size set
        {-5, 100000, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dm::decoding::MatchSymbolSize(c.rows, c.cols), c.index) << c.rows << " x " << c.cols;
}

// With the extension sizes, ECC200 answers stand, and only counts that no
// ECC200 size accepts may name an extension size, exactly.
TEST(MatchSymbolSize, ExtensionSizesOnlyOnExactCountsNoEcc200SizeTakes)
{
    using dm::decoding::SizeSearch;
    for (int i = 0; i < dm::kTableSizeCount; ++i) {
        const dm::SymbolAttributes& a = dm::kSymbolTable[i];
        EXPECT_EQ(dm::decoding::MatchSymbolSize(a.rows, a.columns, SizeSearch::WithExtensions), i) << i;
        if (dm::IsExtensionSize(i)) {
            EXPECT_EQ(dm::decoding::MatchSymbolSize(a.rows, a.columns), -1) << i;
        }
    }
    struct Case {
        int rows, cols, index;
    };
    const Case cases[] = {
        {8, 48, 30},
        {8, 47, -1},   // one column short of 8 x 48: no size
        {9, 48, -1},
        {23, 48, -1},  // between 22 x 48 and 24 x 48
        {26, 40, 45},
        {17, 48, 29},  // 16 x 48 within its tolerance, as without extensions
        {16, 63, -1},
        {16, 64, 38},
        {12, 35, 27},  // 12 x 36
        {34, 33, 9},
        {0, 0, -1},
        {-5, 100000, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dm::decoding::MatchSymbolSize(c.rows, c.cols, SizeSearch::WithExtensions), c.index)
            << c.rows << " x " << c.cols;
}
