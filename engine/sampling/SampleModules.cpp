#include "../interface/CcDMRead.h"

namespace {

// floor(a / n + 1/2) for n > 0, in integers. The rounding in floating point
// gives the same for every value the grid can meet: a / n + 1/2 is either a
// whole number exactly or at least 1/(2n) away from one.
inline int RoundedRatio(long long a, int n)
{
    const long long num = 2 * a + n;
    const long long den = 2LL * n;
    long long q = num / den;
    if (num % den != 0 && num < 0)
        --q;  // division truncates toward zero; floor it
    return static_cast<int>(q);
}

// The point k/n of the way from `from` towards `to`, each coordinate rounded
// on its own.
inline CPoint Between(CPoint from, CPoint to, int k, int n)
{
    return {from.x - RoundedRatio(static_cast<long long>(from.x - to.x) * k, n),
            from.y - RoundedRatio(static_cast<long long>(from.y - to.y) * k, n)};
}

inline CPoint Along(CPoint left, CPoint right, int j, int n)
{
    return {left.x + RoundedRatio(static_cast<long long>(right.x - left.x) * j, n),
            left.y + RoundedRatio(static_cast<long long>(right.y - left.y) * j, n)};
}

}  // namespace

// Lays straight row lines between the two sides that cross the rows, spaces
// the column points evenly along each line and samples every data module:
// finder, timing and alignment rows and columns are left out, so the grids
// come out as the mapping matrix.
void CcDMRead::SampleModules()
{
    const CPoint* c = Code->Corners;
    const int rows = Code->Size.cy;
    const int cols = Code->Size.cx;
    const int rowPeriod = RegionRows + 2;
    const int colPeriod = RegionCols + 2;
    if (rows < 1 || cols < 1 || rowPeriod < 3 || colPeriod < 3)
        return;

    CPoint upperLeft = c[0];
    CPoint upperRight = c[3];
    int y = 0;
    for (int k = 1; k <= rows - 1; ++k) {
        if (CheckTimeout())
            return;
        const CPoint lowerLeft = Between(c[0], c[1], k, rows);
        const CPoint lowerRight = Between(c[3], c[2], k, rows);
        if (k > 1 && (k - 1) % rowPeriod != 0 && k % rowPeriod != 0 && y < MapRows) {
            int x = 0;
            // The right column line of one cell is the left one of the next.
            int nextJ = -1;
            CPoint upperNext{}, lowerNext{};
            for (int j = 1; j <= cols - 2 && x < MapCols; ++j) {
                if (j % colPeriod == 0 || (j + 1) % colPeriod == 0)
                    continue;
                CPoint cell[4];
                if (j == nextJ) {
                    cell[0] = upperNext;
                    cell[1] = lowerNext;
                } else {
                    cell[0] = Along(upperLeft, upperRight, j, cols);
                    cell[1] = Along(lowerLeft, lowerRight, j, cols);
                }
                cell[2] = Along(lowerLeft, lowerRight, j + 1, cols);
                cell[3] = Along(upperLeft, upperRight, j + 1, cols);
                upperNext = cell[3];
                lowerNext = cell[2];
                nextJ = j + 1;
                int lo, mid, hi;
                SampleModule(cell, lo, mid, hi);
                // A read outside the region answers -1 and is kept as 255.
                SampleMin.SetAt(x, y, static_cast<unsigned char>(lo));
                SampleMedian.SetAt(x, y, static_cast<unsigned char>(mid));
                SampleMax.SetAt(x, y, static_cast<unsigned char>(hi));
                ++x;
            }
            ++y;
        }
        upperLeft = lowerLeft;
        upperRight = lowerRight;
    }
}
