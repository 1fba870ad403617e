// The Data Matrix symbol sizes with their region and block structure: the 30
// ECC200 sizes, then the 18 rectangular extension sizes (DMRE).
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

// Rows 0..29, the ECC200 sizes: the only ones the default read chain searches.
// Every loop that chooses a size for it runs over exactly these.
constexpr int kSymbolSizeCount = 30;
// Rows 30..47, the rectangular extension sizes: searched only on request (a
// higher effort, or a size the caller set).
constexpr int kExtensionSizeCount = 18;
constexpr int kTableSizeCount = kSymbolSizeCount + kExtensionSizeCount;
// The one irregular size: 144 x 144, whose last two blocks are one data codeword short.
constexpr int kIrregularSymbolIndex = 23;

// Row order is fixed: squares ascending (0..23), rectangles (24..29), then the
// extension sizes by rows, then columns (30..47).
extern const SymbolAttributes kSymbolTable[kTableSizeCount];

inline bool IsExtensionSize(int index) { return index >= kSymbolSizeCount && index < kTableSizeCount; }

// Row with exactly these rows and columns (order matters) among all 48, or -1.
// No pair occurs twice, so a lookup of an ECC200 size answers as before the
// extension sizes were added.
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
