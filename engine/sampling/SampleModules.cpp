#include "Sampler.h"

namespace dm::sampling {

void ModuleSamples::Resize(const SymbolLayout& layout)
{
    Min.Resize(layout.MappingColumns(), layout.MappingRows());
    Median.Resize(layout.MappingColumns(), layout.MappingRows());
    Max.Resize(layout.MappingColumns(), layout.MappingRows());
}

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

// Walks floor(d x j / n + 1/2) for j = 0, 1, 2 ... with additions only: the
// same values as RoundedRatio(d x j, n), kept as quotient and remainder of
// (2 d j + n) / 2n.
struct RatioStepper {
    long long value, rest, den, stepValue, stepRest;
    RatioStepper(long long d, int n) : value(0), rest(n), den(2LL * n)
    {
        stepValue = (2 * d) / den;
        stepRest = (2 * d) % den;
        if (stepRest < 0) {
            stepRest += den;
            --stepValue;
        }
    }
    int Next()
    {
        value += stepValue;
        rest += stepRest;
        if (rest >= den) {
            rest -= den;
            ++value;
        }
        return static_cast<int>(value);
    }
};

}  // namespace

// Lays straight row lines between the two sides that cross the rows, spaces
// the column points evenly along each line and samples every data module:
// finder, timing and alignment rows and columns are left out, so the grids
// come out as the mapping matrix.
bool SampleModules(const CDib& image, const CPoint (&c)[4], const SymbolLayout& layout, int minModuleSize,
                   const TimeLimit& limit, ModuleSamples& samples)
{
    const int rows = layout.Rows;
    const int cols = layout.Columns;
    const int colPeriod = layout.RegionColumns + 2;
    if (rows < 1 || cols < 1 || layout.RegionRows < 1 || layout.RegionColumns < 1)
        return true;
    const int mapRows = layout.MappingRows();
    const int mapCols = layout.MappingColumns();

    CPoint upperLeft = c[0];
    CPoint upperRight = c[3];
    int y = 0;
    for (int k = 1; k <= rows - 1; ++k) {
        if (limit.Expired())
            return false;
        const CPoint lowerLeft = Between(c[0], c[1], k, rows);
        const CPoint lowerRight = Between(c[3], c[2], k, rows);
        if (layout.IsDataRow(k - 1) && y < mapRows) {
            // Column points along both lines, j = 0 ... cols - 1; module
            // column j lies between points j and j + 1.
            RatioStepper ux(upperRight.x - upperLeft.x, cols), uy(upperRight.y - upperLeft.y, cols);
            RatioStepper lx(lowerRight.x - lowerLeft.x, cols), ly(lowerRight.y - lowerLeft.y, cols);
            CPoint upper = upperLeft, lower = lowerLeft;
            int phase = 0;  // j mod colPeriod
            int x = 0;
            for (int j = 0; j <= cols - 2 && x < mapCols; ++j) {
                const CPoint upperNext = {upperLeft.x + ux.Next(), upperLeft.y + uy.Next()};
                const CPoint lowerNext = {lowerLeft.x + lx.Next(), lowerLeft.y + ly.Next()};
                // Leave out the solid column, the timing column and the
                // alignment pair between data regions.
                if (SymbolLayout::IsDataLine(phase, colPeriod)) {
                    const CPoint cell[4] = {upper, lower, lowerNext, upperNext};
                    int lo, mid, hi;
                    SampleModule(image, cell, minModuleSize, lo, mid, hi);
                    // A read outside the region answers -1 and is kept as 255.
                    samples.Min.SetAt(x, y, static_cast<unsigned char>(lo));
                    samples.Median.SetAt(x, y, static_cast<unsigned char>(mid));
                    samples.Max.SetAt(x, y, static_cast<unsigned char>(hi));
                    ++x;
                }
                upper = upperNext;
                lower = lowerNext;
                if (++phase == colPeriod)
                    phase = 0;
            }
            ++y;
        }
        upperLeft = lowerLeft;
        upperRight = lowerRight;
    }
    return true;
}

}  // namespace dm::sampling
