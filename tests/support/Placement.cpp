#include "Placement.h"

#include <stdexcept>

namespace dmtest {

namespace {

// The walk of the standard ECC200 placement, recording positions instead of bits.
// The engine's decoding stage has its own walk (engine/decoding/
// ExtractCodewords.cpp); this one is kept apart on purpose: it writes the
// symbols the engine is tested against, so it is the oracle, and a fault in
// one walk shows as a disagreement with the other.
class PlacementWalk {
public:
    PlacementWalk(int rows, int columns) : nrow(rows), ncol(columns), owner(static_cast<size_t>(rows) * columns, -1) {}

    PlacementMap Run()
    {
        int row = 4;
        int col = 0;
        do {
            if (row == nrow && col == 0)
                Corner1();
            if (row == nrow - 2 && col == 0 && ncol % 4 != 0)
                Corner2();
            if (row == nrow - 2 && col == 0 && ncol % 8 == 4)
                Corner3();
            if (row == nrow + 4 && col == 2 && ncol % 8 == 0)
                Corner4();
            // Diagonal up and to the right.
            do {
                if (row < nrow && col >= 0 && Free(row, col))
                    Utah(row, col);
                row -= 2;
                col += 2;
            } while (row >= 0 && col < ncol);
            row += 1;
            col += 3;
            // Diagonal down and to the left.
            do {
                if (row >= 0 && col < ncol && Free(row, col))
                    Utah(row, col);
                row += 2;
                col -= 2;
            } while (row < nrow && col >= 0);
            row += 3;
            col += 1;
        } while (row < nrow || col < ncol);

        PlacementMap map;
        map.rows = nrow;
        map.columns = ncol;
        map.bits = std::move(bits);
        map.fixedCornerPattern = Free(nrow - 1, ncol - 1);
        return map;
    }

private:
    bool Free(int row, int col) const { return owner[static_cast<size_t>(row) * ncol + col] < 0; }

    void Module(int row, int col, int bit)
    {
        // Positions beyond the top or left edge wrap to the opposite side.
        if (row < 0) {
            row += nrow;
            col += 4 - ((nrow + 4) % 8);
        }
        if (col < 0) {
            col += ncol;
            row += 4 - ((ncol + 4) % 8);
        }
        // The shift of a left wrap can carry the lowest rows past the bottom
        // (mapping matrices 24 x 36 and 24 x 44 of the rectangular extension
        // sizes); they continue at the top, as on a cylinder.
        if (row >= nrow)
            row -= nrow;
        if (row < 0 || row >= nrow || col < 0 || col >= ncol)
            throw std::logic_error("placement left the matrix");
        owner[static_cast<size_t>(row) * ncol + col] = static_cast<int>(bits.size());
        current[bit] = {row, col};
    }

    void Finish() { bits.push_back(current); }

    void Utah(int r, int c)
    {
        Module(r - 2, c - 2, 0);
        Module(r - 2, c - 1, 1);
        Module(r - 1, c - 2, 2);
        Module(r - 1, c - 1, 3);
        Module(r - 1, c, 4);
        Module(r, c - 2, 5);
        Module(r, c - 1, 6);
        Module(r, c, 7);
        Finish();
    }

    void Corner1()
    {
        Module(nrow - 1, 0, 0);
        Module(nrow - 1, 1, 1);
        Module(nrow - 1, 2, 2);
        Module(0, ncol - 2, 3);
        Module(0, ncol - 1, 4);
        Module(1, ncol - 1, 5);
        Module(2, ncol - 1, 6);
        Module(3, ncol - 1, 7);
        Finish();
    }

    void Corner2()
    {
        Module(nrow - 3, 0, 0);
        Module(nrow - 2, 0, 1);
        Module(nrow - 1, 0, 2);
        Module(0, ncol - 4, 3);
        Module(0, ncol - 3, 4);
        Module(0, ncol - 2, 5);
        Module(0, ncol - 1, 6);
        Module(1, ncol - 1, 7);
        Finish();
    }

    void Corner3()
    {
        Module(nrow - 3, 0, 0);
        Module(nrow - 2, 0, 1);
        Module(nrow - 1, 0, 2);
        Module(0, ncol - 2, 3);
        Module(0, ncol - 1, 4);
        Module(1, ncol - 1, 5);
        Module(2, ncol - 1, 6);
        Module(3, ncol - 1, 7);
        Finish();
    }

    void Corner4()
    {
        Module(nrow - 1, 0, 0);
        Module(nrow - 1, ncol - 1, 1);
        Module(0, ncol - 3, 2);
        Module(0, ncol - 2, 3);
        Module(0, ncol - 1, 4);
        Module(1, ncol - 3, 5);
        Module(1, ncol - 2, 6);
        Module(1, ncol - 1, 7);
        Finish();
    }

    int nrow;
    int ncol;
    std::vector<int> owner;   // codeword index per module, -1 while unused
    std::vector<std::array<ModulePosition, 8>> bits;
    std::array<ModulePosition, 8> current{};
};

}  // namespace

PlacementMap MakePlacementMap(int mappingRows, int mappingColumns)
{
    if (mappingRows < 6 || mappingColumns < 6)
        throw std::invalid_argument("mapping matrix too small");
    return PlacementWalk(mappingRows, mappingColumns).Run();
}

ModuleMatrix PlaceCodewords(const PlacementMap& map, const std::vector<std::uint8_t>& codewords)
{
    if (codewords.size() != map.bits.size())
        throw std::invalid_argument("codeword count does not fit the mapping matrix");
    ModuleMatrix mapping(map.rows, map.columns);
    for (size_t k = 0; k < codewords.size(); ++k)
        for (int b = 0; b < 8; ++b)
            mapping.Set(map.bits[k][b].row, map.bits[k][b].column, (codewords[k] >> (7 - b)) & 1);
    if (map.fixedCornerPattern) {
        mapping.Set(map.rows - 1, map.columns - 1, true);
        mapping.Set(map.rows - 2, map.columns - 2, true);
    }
    return mapping;
}

std::vector<std::uint8_t> ReadPlacedCodewords(const PlacementMap& map, const ModuleMatrix& mapping)
{
    if (mapping.rows != map.rows || mapping.columns != map.columns)
        throw std::invalid_argument("mapping matrix has the wrong size");
    std::vector<std::uint8_t> codewords(map.bits.size(), 0);
    for (size_t k = 0; k < codewords.size(); ++k) {
        int value = 0;
        for (int b = 0; b < 8; ++b)
            value = (value << 1) | (mapping.At(map.bits[k][b].row, map.bits[k][b].column) ? 1 : 0);
        codewords[k] = static_cast<std::uint8_t>(value);
    }
    return codewords;
}

}  // namespace dmtest
