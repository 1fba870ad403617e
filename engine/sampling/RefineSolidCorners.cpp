#include <algorithm>
#include <cmath>
#include <vector>

#include "../edges/LineFit.h"
#include "GridFit.h"

namespace dm::sampling {

using edges::FitOrthogonalLine;
using geometry::Length;
using geometry::MeetLines;
using geometry::Sub;

namespace {

constexpr int kMaxStations = 64;
constexpr double kStep = 0.25;  // pixels between profile samples across a side

}  // namespace

// Lays short profiles across the side from `from` to `to`, finds on each the
// step from the ground outside to the solid modules inside, and fits a line
// to those steps. Points far off the first fit (a nick in the print, a
// neighbour's edge) are dropped before the second.
bool SnapSolidSide(const SymbolImage& symbol, PointD from, PointD to, PointD inward, double reach, PointD& point,
                   PointD& direction)
{
    const PointD along = Sub(to, from);
    const double length = Length(along);
    if (!(length > 4.0))
        return false;
    const int stations = std::clamp(static_cast<int>(length / 1.5), 8, kMaxStations);
    const int half = std::max(2, static_cast<int>(reach / kStep));
    const int count = 2 * half + 1;
    const double onSign = symbol.Polarity == 1 ? 1.0 : -1.0;
    const double minStep = std::max(4, symbol.Contrast / 4);
    PointD found[kMaxStations];
    bool keep[kMaxStations];
    int n = 0;
    std::vector<double> profile(static_cast<size_t>(count));
    for (int s = 0; s < stations; ++s) {
        // Stay clear of the corners, where the other sides' edges cross.
        const double t = 0.1 + 0.8 * (s + 0.5) / stations;
        const PointD base = {from.x + t * along.x, from.y + t * along.y};
        bool valid = true;
        for (int k = 0; k < count && valid; ++k) {
            const double d = (k - half) * kStep;
            profile[static_cast<size_t>(k)] = ReadBilinear(*symbol.Image, base.x + d * inward.x, base.y + d * inward.y);
            valid = profile[static_cast<size_t>(k)] >= 0;
        }
        if (!valid)
            continue;
        int best = -1;
        double bestStep = minStep;
        for (int k = 2; k < count - 2; ++k) {
            const double step = onSign * (profile[static_cast<size_t>(k + 2)] - profile[static_cast<size_t>(k - 2)]);
            if (step > bestStep) {
                bestStep = step;
                best = k;
            }
        }
        if (best < 0)
            continue;
        // Parabola through the steps around the best one, for a position
        // between samples.
        double offset = 0.0;
        if (best > 2 && best < count - 3) {
            const double l = onSign * (profile[static_cast<size_t>(best + 1)] - profile[static_cast<size_t>(best - 3)]);
            const double r = onSign * (profile[static_cast<size_t>(best + 3)] - profile[static_cast<size_t>(best - 1)]);
            const double den = l - 2 * bestStep + r;
            if (den < 0)
                offset = std::clamp(0.5 * (l - r) / den, -0.5, 0.5);
        }
        const double d = (best - half + offset) * kStep;
        found[n] = {base.x + d * inward.x, base.y + d * inward.y};
        keep[n] = true;
        ++n;
    }
    if (n < std::max(5, stations / 3) || !FitOrthogonalLine(found, keep, n, point, direction))
        return false;
    double residuals[kMaxStations];
    for (int i = 0; i < n; ++i)
        residuals[i] = std::fabs((found[i].x - point.x) * direction.y - (found[i].y - point.y) * direction.x);
    double sorted[kMaxStations];
    std::copy(residuals, residuals + n, sorted);
    std::nth_element(sorted, sorted + n / 2, sorted + n);
    const double limit = std::max(0.75, 2.5 * sorted[n / 2]);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        keep[i] = residuals[i] <= limit;
        kept += keep[i];
    }
    return kept >= std::max(5, stations / 3) && FitOrthogonalLine(found, keep, n, point, direction);
}

// The solid column (corners 0 to 1) and the solid row (1 to 2) carry one
// unbroken edge each, the most reliable lines of the symbol: snapping them
// fixes the vertex, and corners 0 and 2 slide along the timing sides onto them.
void RefineSolidCorners(const SymbolImage& symbol, PointD (&q)[4], double reach)
{
    const PointD centre = {(q[0].x + q[1].x + q[2].x + q[3].x) / 4, (q[0].y + q[1].y + q[2].y + q[3].y) / 4};
    auto inwardOf = [&](PointD a, PointD b) {
        const PointD d = Sub(b, a);
        const double len = Length(d);
        PointD n = {-d.y / len, d.x / len};
        const PointD mid = {(a.x + b.x) / 2, (a.y + b.y) / 2};
        if ((centre.x - mid.x) * n.x + (centre.y - mid.y) * n.y < 0)
            n = {-n.x, -n.y};
        return n;
    };
    PointD p1, d1, p2, d2;
    if (!SnapSolidSide(symbol, q[1], q[0], inwardOf(q[1], q[0]), reach, p1, d1) ||
        !SnapSolidSide(symbol, q[1], q[2], inwardOf(q[1], q[2]), reach, p2, d2))
        return;
    PointD c0, c1, c2;
    if (!MeetLines(p1, d1, p2, d2, c1) || !MeetLines(p1, d1, q[0], Sub(q[3], q[0]), c0) ||
        !MeetLines(p2, d2, q[2], Sub(q[3], q[2]), c2))
        return;
    // A snap that wanders further than its search reach found something else.
    const double limit = 2.0 * reach + 1.0;
    if (Length(Sub(c0, q[0])) > limit || Length(Sub(c1, q[1])) > limit || Length(Sub(c2, q[2])) > limit)
        return;
    q[0] = c0;
    q[1] = c1;
    q[2] = c2;
}

}  // namespace dm::sampling
