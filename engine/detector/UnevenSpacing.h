// Modules spaced unevenly along a symbol's timing sides (a stretched print,
// a bend): the centre of every column and row from the transitions of the
// timing pattern itself, measured through any map of module coordinates
// into the picture (a projective frame, or a curved one).
#pragma once

#include <algorithm>
#include <array>

#include "PreparedImage.h"
#include "SizeCatalogue.h"
#include "SymbolFit.h"

namespace dorvane::detector {

// Samples per module along a timing side when its transitions are measured.
constexpr int kProfileSteps = 6;
// A timing module measured this much shorter or longer than the even spacing is no module.
constexpr double kMinRun = 0.4;
constexpr double kMaxRun = 2.5;

// The centres of the `modules` modules along a timing side, the first one
// ink, from the transitions of a grey profile through their middle:
// position(s) maps s (0 to modules, in module units from the side's start)
// into the picture. Answers the profile's mean ink strength, or -1 when the
// side does not show exactly `modules` alternating modules of plausible length.
// With `slack`, the profile may start on ground and end on ink for that many
// samples (a corner placed a pixel beyond the symbol's): they count to the
// first and to the last module.
template <typename Position>
double MeasureCentres(const PreparedImage& image, int modules, bool darkInk, Position&& position, float* centres,
                      int slack = 0)
{
    constexpr int kMaxSamples = 144 * kProfileSteps;
    std::array<float, kMaxSamples> level;
    const int n = std::min(kMaxSamples, modules * kProfileSteps);
    double sum = 0;
    for (int k = 0; k < n; ++k) {
        const PointF p = position((k + 0.5) / kProfileSteps);
        level[static_cast<size_t>(k)] = static_cast<float>(Inkness(image.Sample(p.x, p.y), darkInk));
        sum += level[static_cast<size_t>(k)];
    }
    const double threshold = sum / n;
    for (int k = 0; k < slack && k + 1 < n; ++k) {
        if (!(level[static_cast<size_t>(k)] > threshold) && level[static_cast<size_t>(k + 1)] > threshold)
            level[static_cast<size_t>(k)] = level[static_cast<size_t>(k + 1)];
        if (level[static_cast<size_t>(n - 1 - k)] > threshold && !(level[static_cast<size_t>(n - 2 - k)] > threshold))
            level[static_cast<size_t>(n - 1 - k)] = level[static_cast<size_t>(n - 2 - k)];
    }
    if (!(level[0] > threshold) || level[static_cast<size_t>(n - 1)] > threshold)
        return -1;
    // Module m runs from start to the next transition.
    double start = 0;
    int m = 0;
    bool ink = true;
    for (int k = 1; k <= n; ++k) {
        const bool now = k < n && level[static_cast<size_t>(k)] > threshold;
        if (k < n && now == ink)
            continue;
        const double end = k < n ? static_cast<double>(k) / kProfileSteps : modules;
        if (m >= modules || end - start < kMinRun || end - start > kMaxRun)
            return -1;
        centres[m++] = static_cast<float>(0.5 * (start + end));
        start = end;
        ink = now;
    }
    return m == modules ? threshold : -1;
}

// The timing match of size `e` on a frame whose modules are not evenly
// spaced, `at(u, v)` the frame's map of module coordinates: the module
// centres from each timing side's transitions into `fit`, the solid sides
// checked at those centres. Answers the share of solid modules seen as ink,
// or -1 when the timing sides do not count out the size's rows and columns.
// `slack` as for MeasureCentres.
template <typename Map>
double ScoreUneven(const PreparedImage& image, const SizeEntry& e, bool darkInk, Map&& at, SymbolFit& fit,
                   int slack = 0)
{
    if (e.rows > static_cast<int>(fit.rowCentres.size()) || e.columns > static_cast<int>(fit.columnCentres.size()))
        return -1;
    const double rowLevel = MeasureCentres(
        image, e.columns, darkInk, [&](double s) { return at(s, 0.5); }, fit.columnCentres.data(), slack);
    if (rowLevel < 0)
        return -1;
    // The timing column counted from the bottom, where its first module is ink.
    std::array<float, 144> fromBottom;
    const double columnLevel = MeasureCentres(
        image, e.rows, darkInk, [&](double s) { return at(e.columns - 0.5, e.rows - s); }, fromBottom.data(), slack);
    if (columnLevel < 0)
        return -1;
    for (int i = 0; i < e.rows; ++i)
        fit.rowCentres[static_cast<size_t>(i)] =
            static_cast<float>(e.rows) - fromBottom[static_cast<size_t>(e.rows - 1 - i)];
    const double threshold = 0.5 * (rowLevel + columnLevel);
    int solid = 0;
    for (int i = 0; i < e.rows; ++i) {
        const PointF p = at(0.5, fit.rowCentres[static_cast<size_t>(i)]);
        solid += Inkness(image.Sample(p.x, p.y), darkInk) > threshold ? 1 : 0;
    }
    for (int j = 0; j < e.columns; ++j) {
        const PointF p = at(fit.columnCentres[static_cast<size_t>(j)], e.rows - 0.5);
        solid += Inkness(image.Sample(p.x, p.y), darkInk) > threshold ? 1 : 0;
    }
    return solid / static_cast<double>(e.rows + e.columns);
}

}  // namespace dorvane::detector
