// The ECC200 placement walk, run backwards: instead of writing codeword bits
// into the mapping matrix it gathers them out of the module matrix, eight
// modules (a "utah" shape or one of four corner shapes) per codeword.
#include "../interface/CcDMRead.h"

namespace {

constexpr unsigned char kOn = 1;
constexpr unsigned char kUsed = 2;

}  // namespace

void CcDMRead::PlaceModule(int row, int col, int mask)
{
    const int nrow = MapRows;
    const int ncol = MapCols;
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
    const unsigned char v = Modules.GetAt(col, row);
    Modules.SetAt(col, row, static_cast<unsigned char>(v | kUsed));
    if (v & kOn)
        CodewordAcc |= mask;
}

void CcDMRead::AppendCodeword()
{
    if (Codewords && CodewordCount < CodewordBufSize)
        Codewords[CodewordCount] = static_cast<unsigned char>(CodewordAcc);
    ++CodewordCount;
}

void CcDMRead::PlaceUtah(int r, int c)
{
    CodewordAcc = 0;
    PlaceModule(r - 2, c - 2, 128);
    PlaceModule(r - 2, c - 1, 64);
    PlaceModule(r - 1, c - 2, 32);
    PlaceModule(r - 1, c - 1, 16);
    PlaceModule(r - 1, c, 8);
    PlaceModule(r, c - 2, 4);
    PlaceModule(r, c - 1, 2);
    PlaceModule(r, c, 1);
    AppendCodeword();
}

void CcDMRead::PlaceCorner1()
{
    const int nrow = MapRows;
    const int ncol = MapCols;
    CodewordAcc = 0;
    PlaceModule(nrow - 1, 0, 128);
    PlaceModule(nrow - 1, 1, 64);
    PlaceModule(nrow - 1, 2, 32);
    PlaceModule(0, ncol - 2, 16);
    PlaceModule(0, ncol - 1, 8);
    PlaceModule(1, ncol - 1, 4);
    PlaceModule(2, ncol - 1, 2);
    PlaceModule(3, ncol - 1, 1);
    AppendCodeword();
}

void CcDMRead::PlaceCorner2()
{
    const int nrow = MapRows;
    const int ncol = MapCols;
    CodewordAcc = 0;
    PlaceModule(nrow - 3, 0, 128);
    PlaceModule(nrow - 2, 0, 64);
    PlaceModule(nrow - 1, 0, 32);
    PlaceModule(0, ncol - 4, 16);
    PlaceModule(0, ncol - 3, 8);
    PlaceModule(0, ncol - 2, 4);
    PlaceModule(0, ncol - 1, 2);
    PlaceModule(1, ncol - 1, 1);
    AppendCodeword();
}

void CcDMRead::PlaceCorner3()
{
    const int nrow = MapRows;
    const int ncol = MapCols;
    CodewordAcc = 0;
    PlaceModule(nrow - 3, 0, 128);
    PlaceModule(nrow - 2, 0, 64);
    PlaceModule(nrow - 1, 0, 32);
    PlaceModule(0, ncol - 2, 16);
    PlaceModule(0, ncol - 1, 8);
    PlaceModule(1, ncol - 1, 4);
    PlaceModule(2, ncol - 1, 2);
    PlaceModule(3, ncol - 1, 1);
    AppendCodeword();
}

void CcDMRead::PlaceCorner4()
{
    const int nrow = MapRows;
    const int ncol = MapCols;
    CodewordAcc = 0;
    PlaceModule(nrow - 1, 0, 128);
    PlaceModule(nrow - 1, ncol - 1, 64);
    PlaceModule(0, ncol - 3, 32);
    PlaceModule(0, ncol - 2, 16);
    PlaceModule(0, ncol - 1, 8);
    PlaceModule(1, ncol - 3, 4);
    PlaceModule(1, ncol - 2, 2);
    PlaceModule(1, ncol - 1, 1);
    AppendCodeword();
}

void CcDMRead::PlaceCodewords()
{
    const int nrow = MapRows;
    const int ncol = MapCols;
    auto unused = [&](int row, int col) { return !(Modules.GetAt(col, row) & kUsed); };

    int row = 4;
    int col = 0;
    do {
        if (row == nrow && col == 0)
            PlaceCorner1();
        if (row == nrow - 2 && col == 0 && ncol % 4 != 0)
            PlaceCorner2();
        if (row == nrow - 2 && col == 0 && ncol % 8 == 4)
            PlaceCorner3();
        if (row == nrow + 4 && col == 2 && ncol % 8 == 0)
            PlaceCorner4();
        // Up and to the right.
        do {
            if (row < nrow && col >= 0 && unused(row, col))
                PlaceUtah(row, col);
            row -= 2;
            col += 2;
        } while (row >= 0 && col < ncol);
        row += 1;
        col += 3;
        // Down and to the left.
        do {
            if (row >= 0 && col < ncol && unused(row, col))
                PlaceUtah(row, col);
            row += 2;
            col -= 2;
        } while (row < nrow && col >= 0);
        row += 3;
        col += 1;
    } while (row < nrow || col < ncol);
}
