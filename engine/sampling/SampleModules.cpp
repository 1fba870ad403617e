#include <cmath>

#include "../interface/CcDMRead.h"

namespace {

// The point k/n of the way from `from` towards `to`, each coordinate rounded
// on its own; the products stay integral, only the division is fractional.
inline CPoint Between(CPoint from, CPoint to, int k, int n)
{
    return {from.x - static_cast<int>(std::floor(static_cast<double>((from.x - to.x) * k) / n + 0.5)),
            from.y - static_cast<int>(std::floor(static_cast<double>((from.y - to.y) * k) / n + 0.5))};
}

inline CPoint Along(CPoint left, CPoint right, int j, int n)
{
    return {left.x + static_cast<int>(std::floor(static_cast<double>((right.x - left.x) * j) / n + 0.5)),
            left.y + static_cast<int>(std::floor(static_cast<double>((right.y - left.y) * j) / n + 0.5))};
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
            for (int j = 1; j <= cols - 2 && x < MapCols; ++j) {
                if (j % colPeriod == 0 || (j + 1) % colPeriod == 0)
                    continue;
                const CPoint cell[4] = {Along(upperLeft, upperRight, j, cols), Along(lowerLeft, lowerRight, j, cols),
                                        Along(lowerLeft, lowerRight, j + 1, cols),
                                        Along(upperLeft, upperRight, j + 1, cols)};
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
