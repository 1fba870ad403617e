#include "SymbolLayout.h"

#include <stdexcept>

#include "SizeAttributes.h"
#include "decoding/SymbolTable.h"

namespace dmtest {

namespace {

// Value of a pattern module, or -1 for a data module. lr, lc are the row and
// column inside one region's frame of (region rows + 2) x (region columns + 2).
int PatternModule(const dm::SymbolAttributes& a, int row, int col)
{
    const int frameRows = a.regionRows + 2;
    const int frameCols = a.regionColumns + 2;
    const int lr = row % frameRows;
    const int lc = col % frameCols;
    if (lc == 0 || lr == frameRows - 1)
        return 1;                     // solid L of this region
    if (lr == 0)
        return lc % 2 == 0 ? 1 : 0;   // dashed top, on from the left corner
    if (lc == frameCols - 1)
        return lr % 2 == 1 ? 1 : 0;   // dashed right, on towards the solid bottom
    return -1;
}

}  // namespace

ModuleMatrix AddFinderPatterns(int sizeIndex, const ModuleMatrix& mapping)
{
    const dm::SymbolAttributes& a = Attributes(sizeIndex);
    if (mapping.rows != dm::MappingRows(a) || mapping.columns != dm::MappingColumns(a))
        throw std::invalid_argument("mapping matrix has the wrong size");
    ModuleMatrix modules(a.rows, a.columns);
    for (int row = 0; row < a.rows; ++row)
        for (int col = 0; col < a.columns; ++col) {
            const int fixed = PatternModule(a, row, col);
            if (fixed >= 0) {
                modules.Set(row, col, fixed == 1);
            } else {
                const int r = row - 1 - 2 * (row / (a.regionRows + 2));
                const int c = col - 1 - 2 * (col / (a.regionColumns + 2));
                modules.Set(row, col, mapping.At(r, c));
            }
        }
    return modules;
}

ModuleMatrix ExtractMapping(int sizeIndex, const ModuleMatrix& modules)
{
    const dm::SymbolAttributes& a = Attributes(sizeIndex);
    if (modules.rows != a.rows || modules.columns != a.columns)
        throw std::invalid_argument("module matrix has the wrong size");
    ModuleMatrix mapping(dm::MappingRows(a), dm::MappingColumns(a));
    for (int r = 0; r < mapping.rows; ++r)
        for (int c = 0; c < mapping.columns; ++c)
            mapping.Set(r, c, modules.At(1 + r + 2 * (r / a.regionRows), 1 + c + 2 * (c / a.regionColumns)));
    return mapping;
}

}  // namespace dmtest
