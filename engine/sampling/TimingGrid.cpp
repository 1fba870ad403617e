#include <algorithm>
#include <cmath>
#include <vector>

#include "GridFit.h"

namespace dm::sampling {

using geometry::Distance;

// The timing row (row 0) is on in its even columns; the timing column (the
// last one) is on in every row an even number of rows above the solid row.
// Both patterns hold across data region borders, since regions span an
// even number of modules.
double TimingContrast(const SymbolImage& symbol, const ProjectiveMap& map, int rows, int columns, double* onLevel,
                      double* offLevel)
{
    double sum[2] = {0, 0}, squares[2] = {0, 0};
    int count[2] = {0, 0};
    auto add = [&](double u, double v, int on) {
        const PointD p = map.Apply(u, v);
        const double g = ReadBilinear(*symbol.Image, p.x, p.y);
        if (g < 0)
            return;
        sum[on] += g;
        squares[on] += g * g;
        ++count[on];
    };
    for (int j = 0; j < columns; ++j)
        add(j + 0.5, 0.5, j % 2 == 0);
    for (int i = 1; i < rows; ++i)
        add(columns - 0.5, i + 0.5, (rows - 1 - i) % 2 == 0);
    if (count[0] < 3 || count[1] < 3)
        return 0.0;
    const double meanOff = sum[0] / count[0], meanOn = sum[1] / count[1];
    const double varOff = std::max(0.0, squares[0] / count[0] - meanOff * meanOff);
    const double varOn = std::max(0.0, squares[1] / count[1] - meanOn * meanOn);
    if (onLevel)
        *onLevel = meanOn;
    if (offLevel)
        *offLevel = meanOff;
    const double onSign = symbol.Polarity == 1 ? 1.0 : -1.0;
    // Levels within a few grey steps of each other count as one level.
    return onSign * (meanOn - meanOff) / std::sqrt(0.5 * (varOn + varOff) + 16.0);
}

// Corner 3 is where the finder is least sure: no solid edge leads to it.
// It is searched on a grid around its estimate, then corners 0 and 2 slide
// along the solid sides (which the refinement already fixed), then corner 3
// once more on a finer grid.
double FitTimingCorners(const SymbolImage& symbol, PointD (&q)[4], int rows, int columns)
{
    const double pitch = 0.5 * (Distance(q[0], q[3]) / columns + Distance(q[2], q[3]) / rows);
    ProjectiveMap map;
    auto score = [&](const PointD (&c)[4]) {
        return map.Set(columns, rows, c[0], c[1], c[2], c[3]) ? TimingContrast(symbol, map, rows, columns) : -1e9;
    };
    double best = score(q);
    auto searchCorner3 = [&](double reach, int steps) {
        const PointD start = q[3];
        PointD bestPoint = start;
        for (int i = -steps; i <= steps; ++i)
            for (int k = -steps; k <= steps; ++k) {
                if (i == 0 && k == 0)
                    continue;
                PointD c[4] = {q[0], q[1], q[2], {start.x + reach * i / steps, start.y + reach * k / steps}};
                const double s = score(c);
                if (s > best) {
                    best = s;
                    bestPoint = c[3];
                }
            }
        q[3] = bestPoint;
    };
    auto slide = [&](int corner, PointD towards, double reach, int steps) {
        const double len = Distance(q[corner], towards);
        if (!(len > 0))
            return;
        const PointD start = q[corner];
        const PointD d = {(towards.x - start.x) / len, (towards.y - start.y) / len};
        PointD bestPoint = start;
        for (int i = -steps; i <= steps; ++i) {
            if (i == 0)
                continue;
            PointD c[4] = {q[0], q[1], q[2], q[3]};
            c[corner] = {start.x + d.x * reach * i / steps, start.y + d.y * reach * i / steps};
            const double s = score(c);
            if (s > best) {
                best = s;
                bestPoint = c[corner];
            }
        }
        q[corner] = bestPoint;
    };
    searchCorner3(0.75 * pitch, 3);
    slide(0, q[1], 0.5 * pitch, 4);
    slide(2, q[1], 0.5 * pitch, 4);
    searchCorner3(0.25 * pitch, 2);
    return best;
}


// Each boundary between two timing modules is a transition of known sense.
// The boundaries are chosen together, by dynamic programming over a profile
// sampled every eighth of a module: the strongest steps of the right sense,
// with every module between half and one and a half nominal widths, and a
// small cost for widths away from nominal. A printer or a lens that
// stretches some columns and squeezes others is followed even where the
// drift adds up to more than half a module.
void MeasureTimingBoundaries(const SymbolImage& symbol, const ProjectiveMap& map, int rows, int columns, double on,
                             double off, std::vector<double>& columnCentres, std::vector<double>& rowCentres)
{
    constexpr int kPerModule = 8;
    constexpr int kMinWidth = kPerModule / 2;
    constexpr int kMaxWidth = kPerModule * 3 / 2;
    const double onSign = symbol.Polarity == 1 ? 1.0 : -1.0;
    const double contrast = std::fabs(on - off);
    const double widthCost = 0.02 * contrast;
    auto measure = [&](int n, bool alongRow, std::vector<double>& centres) {
        // Profile position k is at k / kPerModule modules from the start.
        const int samples = n * kPerModule + 1;
        std::vector<double> profile(static_cast<size_t>(samples));
        for (int k = 0; k < samples; ++k) {
            const double t = static_cast<double>(k) / kPerModule;
            // The timing column is walked from the solid row upward, so that
            // in both patterns module 0 is on.
            const PointD p = alongRow ? map.Apply(t, 0.5) : map.Apply(columns - 0.5, rows - t);
            const double g = ReadBilinear(*symbol.Image, p.x, p.y);
            profile[static_cast<size_t>(k)] = g < 0 ? 0.5 * (on + off) : g;
        }
        auto strength = [&](int j, int k) {
            if (k < 1 || k >= samples - 1)
                return 0.0;
            // Into an on module (j even) the level steps towards `on`.
            const double sense = (j % 2 == 0 ? 1.0 : -1.0) * onSign;
            return sense * (profile[static_cast<size_t>(k) + 1] - profile[static_cast<size_t>(k) - 1]);
        };
        // score[j][k]: best total with boundary j at position k; from[j][k]: where boundary j - 1 was.
        const double none = -1e300;
        std::vector<double> score(static_cast<size_t>(n + 1) * samples, none);
        std::vector<int> from(static_cast<size_t>(n + 1) * samples, -1);
        auto at = [&](int j, int k) { return static_cast<size_t>(j) * samples + k; };
        score[at(0, 0)] = 0.0;
        // Boundary j lies where j widths of kMinWidth to kMaxWidth reach from
        // the start and n - j more reach the end: no other position can be
        // on a path to the last boundary, so none is scored.
        const int last = samples - 1;
        for (int j = 1; j <= n; ++j) {
            int lo = j == n ? last : 1, hi = j == n ? last : samples - 2;
            lo = std::max({lo, j * kMinWidth, last - (n - j) * kMaxWidth});
            hi = std::min({hi, j * kMaxWidth, last - (n - j) * kMinWidth});
            for (int k = lo; k <= hi; ++k) {
                double best = none;
                int bestFrom = -1;
                for (int w = kMinWidth; w <= kMaxWidth && w <= k; ++w) {
                    const double prior = score[at(j - 1, k - w)];
                    if (prior == none)
                        continue;
                    const double v = prior - widthCost * std::abs(w - kPerModule);
                    if (v > best) {
                        best = v;
                        bestFrom = k - w;
                    }
                }
                if (bestFrom >= 0) {
                    score[at(j, k)] = best + (j == n ? 0.0 : strength(j, k));
                    from[at(j, k)] = bestFrom;
                }
            }
        }
        std::vector<double> boundary(static_cast<size_t>(n) + 1);
        for (int j = 0; j <= n; ++j)
            boundary[static_cast<size_t>(j)] = j;
        if (score[at(n, samples - 1)] != none) {
            int k = samples - 1;
            for (int j = n; j > 0; --j) {
                boundary[static_cast<size_t>(j)] = static_cast<double>(k) / kPerModule;
                k = from[at(j, k)];
            }
        }
        centres.assign(static_cast<size_t>(n), 0.0);
        for (int j = 0; j < n; ++j)
            centres[static_cast<size_t>(j)] = 0.5 * (boundary[static_cast<size_t>(j)] + boundary[static_cast<size_t>(j) + 1]);
    };
    measure(columns, true, columnCentres);
    std::vector<double> upward;
    measure(rows, false, upward);
    // Back to rows counted from the timing row down.
    rowCentres.assign(static_cast<size_t>(rows), 0.0);
    for (int i = 0; i < rows; ++i)
        rowCentres[static_cast<size_t>(i)] = rows - upward[static_cast<size_t>(rows - 1 - i)];
}

}  // namespace dm::sampling
