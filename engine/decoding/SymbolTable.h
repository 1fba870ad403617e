// The 30 ECC200 symbol sizes with their region and block structure.
#pragma once

namespace dm {

struct SymbolAttributes {
    int rows;
    int columns;
    int regionRows;
    int regionColumns;
    int dataPerBlock;
    int eccPerBlock;
    int blocks;
    int rowTolerance;      // largest accepted difference of a measured row count
    int columnTolerance;   // same for columns
};

constexpr int kSymbolSizeCount = 30;
// The one irregular size: 144 x 144, whose last two blocks are one data codeword short.
constexpr int kIrregularSymbolIndex = 23;

// Row order is fixed: squares ascending (0..23), then rectangles (24..29).
extern const SymbolAttributes kSymbolTable[kSymbolSizeCount];

// First row with exactly these rows and columns (order matters), or -1.
int FindSymbolSize(int rows, int columns);

inline int RegionsDown(const SymbolAttributes& a) { return a.rows / a.regionRows; }
inline int RegionsAcross(const SymbolAttributes& a) { return a.columns / a.regionColumns; }
inline int MappingRows(const SymbolAttributes& a) { return a.rows - 2 * RegionsDown(a); }
inline int MappingColumns(const SymbolAttributes& a) { return a.columns - 2 * RegionsAcross(a); }
// Codeword count: exactly the whole codewords that fit the mapping matrix.
inline int CodewordBufferSize(const SymbolAttributes& a) { return MappingRows(a) * MappingColumns(a) / 8; }
int DataCodewordCount(int index);
// Codewords of one block, data and error correction together.
int BlockLength(int index, int block);

}  // namespace dm
