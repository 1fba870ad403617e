// The symbol sizes a search may report, as plain geometry: rows, columns and
// the data region of each. Built from the decoder's size table, so that every
// size the table offers (also sizes appended to it later) is found by rows
// and columns; a caller may add sizes of its own for a search.
#pragma once

#include <array>

namespace dorvane::detector {

struct SizeEntry {
    int rows = 0;
    int columns = 0;
    int regionRows = 0;      // data modules of one region, without its border
    int regionColumns = 0;
    int tableIndex = -1;     // row of the decoder's size table, -1 for a size added by the caller

    int BlockRows() const { return regionRows + 2; }         // a region with its finder and timing border
    int BlockColumns() const { return regionColumns + 2; }
    int RegionsDown() const { return rows / BlockRows(); }
    int RegionsAcross() const { return columns / BlockColumns(); }
};

class SizeCatalogue {
public:
    static constexpr int kCapacity = 64;
    // The table's square and rectangular sizes; with extensions also every
    // further row the table holds beyond them.
    static SizeCatalogue FromSymbolTable(bool withExtensions);

    // False when the catalogue is full or the geometry is not a valid symbol
    // (even rows and columns split into whole regions).
    bool Add(const SizeEntry& entry);
    // Slot of the size with these rows and columns, or -1.
    int Find(int rows, int columns) const;
    int Count() const { return count; }
    const SizeEntry& operator[](int slot) const { return entries[static_cast<unsigned>(slot)]; }

private:
    std::array<SizeEntry, kCapacity> entries{};
    int count = 0;
};

}  // namespace dorvane::detector
