// The ECC200 placement walk, run backwards: instead of writing codeword bits
// into the mapping matrix it gathers them out of the module matrix, eight
// modules (a "utah" shape or one of four corner shapes) per codeword. The
// walk marks the cells it has visited in a grid of its own, so the module
// matrix is only read.
#include <vector>

#include "ReadCodewords.h"

namespace dm::decoding {

namespace {

class PlacementWalk {
public:
    PlacementWalk(const C2DArray& modules, int rows, int columns, std::span<unsigned char> out)
        : modules(modules), nrow(rows), ncol(columns), used(static_cast<size_t>(rows) * columns), out(out)
    {
    }

    int Run();
    const std::vector<unsigned char>& Visited() const { return used; }

private:
    bool Unused(int row, int col) const { return !used[static_cast<size_t>(row) * ncol + col]; }
    void Module(int row, int col, int mask);
    void Append();
    void Utah(int r, int c);
    void Corner1();
    void Corner2();
    void Corner3();
    void Corner4();

    const C2DArray& modules;
    const int nrow;
    const int ncol;
    std::vector<unsigned char> used;
    std::span<unsigned char> out;
    int accumulator = 0;
    int count = 0;
};

void PlacementWalk::Module(int row, int col, int mask)
{
    // Modules beyond the top or left edge wrap to the opposite side, shifted
    // as the placement pattern prescribes.
    if (row < 0) {
        row += nrow;
        col += 4 - ((nrow + 4) % 8);
    }
    if (col < 0) {
        col += ncol;
        row += 4 - ((ncol + 4) % 8);
    }
    // In the 24 x 36 and 24 x 44 mapping matrices (26 x 40 and 26 x 48
    // symbols) that shift carries a module past the bottom row: it continues
    // at the top. No ECC200 size gets here.
    if (row >= nrow)
        row -= nrow;
    // Never reached for table sizes; keeps a stray position off the grid.
    if (row < 0 || row >= nrow || col < 0 || col >= ncol)
        return;
    used[static_cast<size_t>(row) * ncol + col] = 1;
    if (modules.GetAt(col, row) & 1)
        accumulator |= mask;
}

void PlacementWalk::Append()
{
    if (count < static_cast<int>(out.size()))
        out[static_cast<size_t>(count)] = static_cast<unsigned char>(accumulator);
    ++count;
    accumulator = 0;
}

void PlacementWalk::Utah(int r, int c)
{
    // The eight modules of the shape, most significant bit first.
    constexpr int kShape[8][3] = {{-2, -2, 128}, {-2, -1, 64}, {-1, -2, 32}, {-1, -1, 16},
                                  {-1, 0, 8},    {0, -2, 4},   {0, -1, 2},   {0, 0, 1}};
    if (r >= 2 && c >= 2 && r < nrow && c < ncol) {
        // Wholly inside the matrix: no module of the shape wraps.
        for (const auto& m : kShape) {
            const int row = r + m[0], col = c + m[1];
            used[static_cast<size_t>(row) * ncol + col] = 1;
            if (modules.GetAt(col, row) & 1)
                accumulator |= m[2];
        }
    } else {
        for (const auto& m : kShape)
            Module(r + m[0], c + m[1], m[2]);
    }
    Append();
}

void PlacementWalk::Corner1()
{
    Module(nrow - 1, 0, 128);
    Module(nrow - 1, 1, 64);
    Module(nrow - 1, 2, 32);
    Module(0, ncol - 2, 16);
    Module(0, ncol - 1, 8);
    Module(1, ncol - 1, 4);
    Module(2, ncol - 1, 2);
    Module(3, ncol - 1, 1);
    Append();
}

void PlacementWalk::Corner2()
{
    Module(nrow - 3, 0, 128);
    Module(nrow - 2, 0, 64);
    Module(nrow - 1, 0, 32);
    Module(0, ncol - 4, 16);
    Module(0, ncol - 3, 8);
    Module(0, ncol - 2, 4);
    Module(0, ncol - 1, 2);
    Module(1, ncol - 1, 1);
    Append();
}

void PlacementWalk::Corner3()
{
    Module(nrow - 3, 0, 128);
    Module(nrow - 2, 0, 64);
    Module(nrow - 1, 0, 32);
    Module(0, ncol - 2, 16);
    Module(0, ncol - 1, 8);
    Module(1, ncol - 1, 4);
    Module(2, ncol - 1, 2);
    Module(3, ncol - 1, 1);
    Append();
}

void PlacementWalk::Corner4()
{
    Module(nrow - 1, 0, 128);
    Module(nrow - 1, ncol - 1, 64);
    Module(0, ncol - 3, 32);
    Module(0, ncol - 2, 16);
    Module(0, ncol - 1, 8);
    Module(1, ncol - 3, 4);
    Module(1, ncol - 2, 2);
    Module(1, ncol - 1, 1);
    Append();
}

int PlacementWalk::Run()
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
        // Up and to the right.
        do {
            if (row < nrow && col >= 0 && Unused(row, col))
                Utah(row, col);
            row -= 2;
            col += 2;
        } while (row >= 0 && col < ncol);
        row += 1;
        col += 3;
        // Down and to the left.
        do {
            if (row >= 0 && col < ncol && Unused(row, col))
                Utah(row, col);
            row += 2;
            col -= 2;
        } while (row < nrow && col >= 0);
        row += 3;
        col += 1;
    } while (row < nrow || col < ncol);
    return count;
}

}  // namespace

int ExtractCodewords(const C2DArray& modules, int mapRows, int mapColumns, std::span<unsigned char> codewords,
                     std::vector<unsigned char>* visited)
{
    const CSize grid = modules.GetSize();
    if (mapRows < 1 || mapColumns < 1 || grid.cx < mapColumns || grid.cy < mapRows)
        return 0;
    PlacementWalk walk(modules, mapRows, mapColumns, codewords);
    const int count = walk.Run();
    if (visited)
        *visited = walk.Visited();
    return count;
}

}  // namespace dm::decoding
