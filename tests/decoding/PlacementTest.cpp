#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "decoding/DecodingHarness.h"
#include "decoding/SymbolTable.h"

namespace {

using dmtest::MatrixRead;

struct Geometry {
    int rows, columns, mapRows, mapCols, codewords;
};

Geometry GeometryOf(int index)
{
    const dm::SymbolAttributes& a = dm::kSymbolTable[index];
    return {a.rows, a.columns, dm::MappingRows(a), dm::MappingColumns(a), dm::CodewordBufferSize(a)};
}

// Finds out which matrix cell feeds each codeword bit: in pass k a cell is on
// when bit k of (its row-major index + 1) is set, so after enough passes the
// bits read for a codeword bit spell out the cell it came from (0: none).
// Answers cellOf[codeword * 8 + bit], bit 0 the most significant.
std::vector<int> TraceCells(const Geometry& g, MatrixRead& m)
{
    const int cells = g.mapRows * g.mapCols;
    std::vector<int> cellOf(static_cast<size_t>(g.codewords) * 8, 0);
    for (int k = 0; (1 << k) <= cells; ++k) {
        std::vector<unsigned char> matrix(static_cast<size_t>(cells));
        for (int i = 0; i < cells; ++i)
            matrix[i] = static_cast<unsigned char>(((i + 1) >> k) & 1);
        m.Prepare(g.rows, g.columns, g.mapRows, g.mapCols, matrix, g.codewords);
        EXPECT_EQ(m.Place(), g.codewords);
        const std::vector<unsigned char> cw = m.Codewords();
        for (int j = 0; j < g.codewords; ++j)
            for (int b = 0; b < 8; ++b)
                if (cw[j] & (128 >> b))
                    cellOf[static_cast<size_t>(j) * 8 + b] |= 1 << k;
    }
    for (int& c : cellOf)
        c -= 1;
    return cellOf;
}

// Every size: the walk yields exactly the codeword count of the size, reads
// every cell once, and leaves out only the 2 x 2 lower right cells of the
// sizes whose matrix has 4 modules over a multiple of 8.
TEST(Placement, EverySizeReadsEachCellOnce)
{
    for (int index = 0; index < dm::kSymbolSizeCount; ++index) {
        SCOPED_TRACE(testing::Message() << "size index " << index);
        const Geometry g = GeometryOf(index);
        MatrixRead m;
        const std::vector<int> cellOf = TraceCells(g, m);

        std::set<int> read(cellOf.begin(), cellOf.end());
        EXPECT_EQ(read.size(), cellOf.size()) << "a cell feeds two codeword bits";
        std::set<int> expected;
        for (int i = 0; i < g.mapRows * g.mapCols; ++i)
            expected.insert(i);
        const bool leftover = g.mapRows * g.mapCols % 8 == 4;
        if (leftover)
            for (int r = g.mapRows - 2; r < g.mapRows; ++r)
                for (int c = g.mapCols - 2; c < g.mapCols; ++c)
                    expected.erase(r * g.mapCols + c);
        EXPECT_EQ(read, expected);

        // The used marker sits exactly on the cells that were read.
        for (int r = 0; r < g.mapRows; ++r)
            for (int c = 0; c < g.mapCols; ++c)
                EXPECT_EQ((m.ModuleAt(r, c) & 2) != 0, read.count(r * g.mapCols + c) == 1)
                    << "row " << r << " col " << c;
    }
}

// The cells of a corner shape, most significant bit first, as (row, col).
std::vector<std::pair<int, int>> CornerCells(int shape, int nrow, int ncol)
{
    switch (shape) {
    case 1:
        return {{nrow - 1, 0}, {nrow - 1, 1}, {nrow - 1, 2}, {0, ncol - 2},
                {0, ncol - 1}, {1, ncol - 1}, {2, ncol - 1}, {3, ncol - 1}};
    case 2:
        return {{nrow - 3, 0}, {nrow - 2, 0}, {nrow - 1, 0}, {0, ncol - 4},
                {0, ncol - 3}, {0, ncol - 2}, {0, ncol - 1}, {1, ncol - 1}};
    case 3:
        return {{nrow - 3, 0}, {nrow - 2, 0}, {nrow - 1, 0}, {0, ncol - 2},
                {0, ncol - 1}, {1, ncol - 1}, {2, ncol - 1}, {3, ncol - 1}};
    default:
        return {{nrow - 1, 0}, {nrow - 1, ncol - 1}, {0, ncol - 3}, {0, ncol - 2},
                {0, ncol - 1}, {1, ncol - 3}, {1, ncol - 2}, {1, ncol - 1}};
    }
}

struct CornerCase {
    int rows, columns;
    int shape;  // 0: no corner shape
};

TEST(Placement, CornerShapesPerSize)
{
    const CornerCase cases[] = {
        {10, 10, 0}, {12, 12, 0}, {14, 14, 1}, {16, 16, 2}, {8, 18, 4}, {8, 32, 3}, {144, 144, 1},
    };
    for (const CornerCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.rows << " x " << k.columns);
        const Geometry g = GeometryOf(dm::FindSymbolSize(k.rows, k.columns));
        MatrixRead m;
        const std::vector<int> cellOf = TraceCells(g, m);
        for (int shape = 1; shape <= 4; ++shape) {
            std::vector<int> wanted;
            for (auto [r, c] : CornerCells(shape, g.mapRows, g.mapCols))
                wanted.push_back(r * g.mapCols + c);
            int found = 0;
            for (int j = 0; j < g.codewords; ++j)
                found += std::equal(wanted.begin(), wanted.end(), cellOf.begin() + j * 8);
            EXPECT_EQ(found, shape == k.shape ? 1 : 0) << "corner shape " << shape;
        }
    }
}

TEST(Placement, FirstCodewordOfTheSmallestSymbolWraps)
{
    // The walk opens with the utah shape at (4, 0), whose two left columns lie
    // beyond the left edge and wrap to the right side, moved down by
    // 4 - ((8 + 4) mod 8) = 0 rows: columns 6 and 7.
    const Geometry g = GeometryOf(0);
    MatrixRead m;
    const std::vector<int> cellOf = TraceCells(g, m);
    const int n = g.mapCols;
    const std::vector<int> expected = {2 * n + 6, 2 * n + 7, 3 * n + 6, 3 * n + 7, 3 * n + 0,
                                       4 * n + 6, 4 * n + 7, 4 * n + 0};
    EXPECT_EQ(std::vector<int>(cellOf.begin(), cellOf.begin() + 8), expected);
}

}  // namespace
