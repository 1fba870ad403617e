/*
 * Holds the 48 symbol sizes and answers lookups on them: FindSymbolSize maps a row and column
 * count to a table row, and the other two functions derive codeword counts from that row's
 * per-block data and error correction counts, adjusting only the 144 x 144 row.
 */
#include "SymbolTable.h"

namespace dm {

// Fields are rows, columns, region rows, region columns, data and ECC codewords per block, blocks,
// then row and column tolerance; for 32 x 32, 2 x 2 regions of 14 leave a 28 x 28 mapping matrix,
// so 784 / 8 = 98 codewords, which equals 62 + 36.
const SymbolAttributes kSymbolTable[kTableSizeCount] = {
    {10, 10, 8, 8, 3, 5, 1, 1, 1},
    {12, 12, 10, 10, 5, 7, 1, 1, 1},
    {14, 14, 12, 12, 8, 10, 1, 1, 1},
    {16, 16, 14, 14, 12, 12, 1, 1, 1},
    {18, 18, 16, 16, 18, 14, 1, 1, 1},
    {20, 20, 18, 18, 22, 18, 1, 1, 1},
    {22, 22, 20, 20, 30, 20, 1, 1, 1},
    {24, 24, 22, 22, 36, 24, 1, 1, 1},
    {26, 26, 24, 24, 44, 28, 1, 1, 1},
    {32, 32, 14, 14, 62, 36, 1, 2, 2},
    {36, 36, 16, 16, 86, 42, 1, 2, 2},
    {40, 40, 18, 18, 114, 48, 1, 2, 2},
    {44, 44, 20, 20, 144, 56, 1, 2, 2},
    {48, 48, 22, 22, 174, 68, 1, 2, 2},
    {52, 52, 24, 24, 102, 42, 2, 2, 2},
    {64, 64, 14, 14, 140, 56, 2, 2, 2},
    {72, 72, 16, 16, 92, 36, 4, 4, 4},
    {80, 80, 18, 18, 114, 48, 4, 4, 4},
    {88, 88, 20, 20, 144, 56, 4, 4, 4},
    {96, 96, 22, 22, 174, 68, 4, 4, 4},
    {104, 104, 24, 24, 136, 56, 6, 4, 4},
    {120, 120, 18, 18, 175, 68, 6, 6, 6},
    {132, 132, 20, 20, 163, 62, 8, 6, 6},
    {144, 144, 22, 22, 156, 62, 10, 6, 6},
    {8, 18, 6, 16, 5, 7, 1, 1, 2},
    {8, 32, 6, 14, 10, 11, 1, 1, 2},
    {12, 26, 10, 24, 16, 14, 1, 1, 2},
    {12, 36, 10, 16, 22, 18, 1, 1, 2},
    {16, 36, 14, 16, 32, 24, 1, 1, 2},
    {16, 48, 14, 22, 49, 28, 1, 1, 2},
    // Rectangular extension sizes, one block each. Their tolerances are 0: a
    // size match takes them only on exactly measured counts, since several
    // lie two rows or eight columns from a neighbour (22, 24 and 26 x 48).
    {8, 48, 6, 22, 18, 15, 1, 0, 0},
    {8, 64, 6, 14, 24, 18, 1, 0, 0},
    {8, 80, 6, 18, 32, 22, 1, 0, 0},
    {8, 96, 6, 22, 38, 28, 1, 0, 0},
    {8, 120, 6, 18, 49, 32, 1, 0, 0},
    {8, 144, 6, 22, 63, 36, 1, 0, 0},
    {12, 64, 10, 14, 43, 27, 1, 0, 0},
    {12, 88, 10, 20, 64, 36, 1, 0, 0},
    {16, 64, 14, 14, 62, 36, 1, 0, 0},
    {20, 36, 18, 16, 44, 28, 1, 0, 0},
    {20, 44, 18, 20, 56, 34, 1, 0, 0},
    {20, 64, 18, 14, 84, 42, 1, 0, 0},
    {22, 48, 20, 22, 72, 38, 1, 0, 0},
    {24, 48, 22, 22, 80, 41, 1, 0, 0},
    {24, 64, 22, 14, 108, 46, 1, 0, 0},
    {26, 40, 24, 18, 70, 38, 1, 0, 0},
    {26, 48, 24, 22, 90, 42, 1, 0, 0},
    {26, 64, 24, 14, 118, 50, 1, 0, 0},
};

int FindSymbolSize(int rows, int columns)
{
    // A linear scan compares rows before columns, so 8 x 18 finds row 24 while 18 x 8 finds
    // nothing.
    for (int i = 0; i < kTableSizeCount; ++i)
        if (kSymbolTable[i].rows == rows && kSymbolTable[i].columns == columns)
            return i;
    return -1;
}

int DataCodewordCount(int index)
{
    const SymbolAttributes& a = kSymbolTable[index];
    // The index must lie in 0..47 and is not checked; 144 x 144 gives 10 x 156 - 2 = 1558.
    return a.blocks * a.dataPerBlock - (index == kIrregularSymbolIndex ? 2 : 0);
}

int BlockLength(int index, int block)
{
    const SymbolAttributes& a = kSymbolTable[index];
    const int n = a.dataPerBlock + a.eccPerBlock;
    // For 144 x 144 each block is 156 + 62 = 218 codewords, and blocks 8 and 9 are 217.
    return index == kIrregularSymbolIndex && block >= 8 ? n - 1 : n;
}

}  // namespace dm
