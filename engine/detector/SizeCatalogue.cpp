/*
 * Builds the list of symbol sizes a search may report, from the decoder's size table and from
 * entries a caller adds, and finds a size by rows and columns.
 */
#include "SizeCatalogue.h"

#include "../decoding/SymbolTable.h"

namespace dorvane::detector {

SizeCatalogue SizeCatalogue::FromSymbolTable(bool withExtensions)
{
    SizeCatalogue catalogue;
    // The 30 ECC200 sizes lead the table, the rectangular extension sizes follow.
    const int last = withExtensions ? dm::kTableSizeCount : dm::kSymbolSizeCount;
    for (int i = 0; i < last; ++i) {
        const dm::SymbolAttributes& a = dm::kSymbolTable[i];
        // tableIndex keeps the table row, so a size found here leads back to it; a row Add rejects
        // is skipped silently.
        catalogue.Add({a.rows, a.columns, a.regionRows, a.regionColumns, i});
    }
    return catalogue;
}

bool SizeCatalogue::Add(const SizeEntry& e)
{
    // Rejects a full catalogue, sizes outside 8 to 144, regions under 2, odd rows or columns, and
    // sizes that do not split into whole blocks. Example: 32 rows with 14-module regions pass, as
    // 16 divides 32.
    if (count >= kCapacity || e.rows < 8 || e.columns < 8 || e.rows > 144 || e.columns > 144 || e.regionRows < 2 ||
        e.regionColumns < 2 || e.rows % 2 || e.columns % 2 || e.rows % e.BlockRows() || e.columns % e.BlockColumns())
        return false;
    // A second entry with the same rows and columns is refused; the first one added stays.
    if (Find(e.rows, e.columns) >= 0)
        return false;
    entries[static_cast<unsigned>(count++)] = e;
    return true;
}

int SizeCatalogue::Find(int rows, int columns) const
{
    for (int i = 0; i < count; ++i)
        if (entries[static_cast<unsigned>(i)].rows == rows && entries[static_cast<unsigned>(i)].columns == columns)
            return i;
    return -1;
}

}  // namespace dorvane::detector
