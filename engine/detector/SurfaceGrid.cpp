#include "SurfaceGrid.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "UnevenSpacing.h"

namespace dorvane::detector {

namespace {

// Alignment lines per axis: six regions at most.
constexpr int kMaxLines = 6;
// A line whose centres lie further than this (modules) from the outer
// side's is not the line looked for.
constexpr double kMaxShift = 1.5;

// The centres measured along the alignment lines of one axis: line k runs
// through module row (column) index[k] and holds a centre for every column (row).
struct Lines {
    std::array<std::array<float, 144>, kMaxLines> centres;
    std::array<int, kMaxLines> index{};
    int count = 0;

    // The centre of module `i` along the lines, at row (column) `at`:
    // linear between the two lines around it, or beyond the nearest two.
    double At(int i, int at) const
    {
        if (count == 1)
            return centres[0][static_cast<size_t>(i)];
        int k = 0;
        while (k + 2 < count && index[static_cast<size_t>(k + 1)] < at)
            ++k;
        const double a = centres[static_cast<size_t>(k)][static_cast<size_t>(i)];
        const double b = centres[static_cast<size_t>(k + 1)][static_cast<size_t>(i)];
        const double f = static_cast<double>(at - index[static_cast<size_t>(k)]) /
                         (index[static_cast<size_t>(k + 1)] - index[static_cast<size_t>(k)]);
        return a + f * (b - a);
    }
};

bool Near(const float* measured, const std::array<float, 144>& base, int n)
{
    for (int i = 0; i < n; ++i)
        if (std::fabs(measured[i] - base[static_cast<size_t>(i)]) > kMaxShift)
            return false;
    return true;
}

template <typename Map>
bool SampleWith(const PreparedImage& image, const SizeEntry& e, bool darkInk, const SymbolFit& fit, Map&& at,
                std::vector<float>& greys)
{
    const int rows = e.rows, columns = e.columns, br = e.BlockRows(), bc = e.BlockColumns();
    const int down = std::min(kMaxLines, rows / br), across = std::min(kMaxLines, columns / bc);
    if (down * across <= 1 || rows > 144 || columns > 144)
        return false;
    // Column centres along every region's timing row (the outer one as the
    // fit measured it), row centres along every region's timing column
    // (the outer one, at the right, as measured). The inner lines are
    // followed at the fit's own centres of their row or column.
    Lines byRow, byColumn;
    std::array<float, 144> measured;
    int inner = 0;
    for (int k = 0; k < down; ++k) {
        const int r = k * br;
        auto& line = byRow.centres[static_cast<size_t>(byRow.count)];
        if (k == 0) {
            line = fit.columnCentres;
        } else {
            const double v = fit.rowCentres[static_cast<size_t>(r)];
            if (MeasureCentres(image, columns, darkInk, [&](double s) { return at(s, v); }, measured.data()) < 0 ||
                !Near(measured.data(), fit.columnCentres, columns))
                continue;
            std::copy(measured.begin(), measured.begin() + columns, line.begin());
            ++inner;
        }
        byRow.index[static_cast<size_t>(byRow.count++)] = r;
    }
    for (int k = 0; k < across; ++k) {
        const int c = k * bc + bc - 1;
        auto& line = byColumn.centres[static_cast<size_t>(byColumn.count)];
        if (k == across - 1) {
            line = fit.rowCentres;
        } else {
            // Counted from the bottom, where the timing column's first module is ink.
            const double u = fit.columnCentres[static_cast<size_t>(c)];
            if (MeasureCentres(image, rows, darkInk, [&](double s) { return at(u, rows - s); }, measured.data()) < 0)
                continue;
            for (int i = 0; i < rows; ++i)
                line[static_cast<size_t>(i)] = static_cast<float>(rows) - measured[static_cast<size_t>(rows - 1 - i)];
            if (!Near(line.data(), fit.rowCentres, rows))
                continue;
            ++inner;
        }
        byColumn.index[static_cast<size_t>(byColumn.count++)] = c;
    }
    if (inner == 0)
        return false;
    greys.resize(static_cast<size_t>(rows) * columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const PointF p = at(byRow.At(c, r), byColumn.At(r, c));
            greys[static_cast<size_t>(r) * columns + c] = image.Sample(p.x, p.y);
        }
    return true;
}

}  // namespace

bool SampleSurface(const PreparedImage& image, const SizeEntry& e, bool darkInk, const SymbolFit& fit,
                   std::vector<float>& greys)
{
    if (fit.curved)
        return SampleWith(image, e, darkInk, fit, [&](double u, double v) { return fit.curve.Apply(u, v); }, greys);
    ProjectiveMap map;
    if (!map.Set(e.columns, e.rows, fit.corners))
        return false;
    return SampleWith(image, e, darkInk, fit, [&](double u, double v) { return map.Apply(u, v); }, greys);
}

}  // namespace dorvane::detector
