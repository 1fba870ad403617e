#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>

#include "../edges/LineFit.h"
#include "../geometry/Point.h"
#include "../interface/StatusCodes.h"
#include "SymbolFinder.h"

namespace dm::location {

using geometry::ClampToInt;
using geometry::RoundToInt;

// The classic rule takes the rows a first edge spans for its length and asks
// for seven smallest modules, which a slanted short side of the thinnest
// symbols does not span. Measured, the length runs along the edge's line and
// must hold the shortest side less the module a trace may miss at its ends
// (no module is measured yet: the minimum module size stands for it).
bool SymbolFinder::LongEnoughFirstEdge(long long rows, double slope) const
{
    const int minModule = settings.MinModuleSize;
    if (!settings.MeasuredLengths)
        return rows >= 7LL * minModule;
    return rows * std::sqrt(1.0 + slope * slope) >= (kShortestSideModules - 1) * RuleModule(0, minModule);
}

// Follows an edge found on a scan line up and then down, row by row, with a
// short horizontal probe that only sees edges of the same polarity. The
// first rows are taken as they come; after them a point must keep the
// edge's mean slope and lie near the line that slope predicts, or it counts
// as a gap. Too long a gap turns the trace round (going up) or ends it.
ReadStatus SymbolFinder::TraceVerticalEdge(const CEdgeTracker& found)
{
    int x0 = 0;
    int y0 = 0;
    if (!found.Records || found.GetEdgePoint(0, x0, y0) != 0)
        return ReadStatus::NoCodeFound;
    const int step = settings.TrackStep;
    const int reach = settings.ProbeReach;
    const int minModule = settings.MinModuleSize;
    if (step < 1)
        return ReadStatus::NoCodeFound;  // a row step of 0 would never move

    CEdgeTracker& probe = edgeProbe;
    probe.CopySettings(found);
    probe.Records = edgeProbeRecords;
    probe.Capacity = 10;
    probe.StopAt = 0;
    probe.Mode = found.Records[0].Direction;

    // Rows are at least one pixel apart, so the region's height bounds the
    // number of points; one slot more keeps a flat region safe.
    const long long height = std::llabs(static_cast<long long>(region.bottom) - region.top);
    const long long capacity = height + 1;
    if (capacity > INT_MAX)
        throw std::bad_alloc();
    if (edgeXs.size() < static_cast<std::size_t>(capacity)) {
        edgeXs.resize(static_cast<std::size_t>(capacity));
        edgeYs.resize(static_cast<std::size_t>(capacity));
    }
    int* xs = edgeXs.data();
    int* ys = edgeYs.data();
    long long n = 0;
    xs[n] = x0;
    ys[n] = y0;
    ++n;

    int x = x0;
    int y = y0;
    int dir = 1;
    bool reversed = false;
    long long k = 1;
    long long gap = 0;
    long long slopeSum = 0;
    long long slopeCount = 0;
    bool firstScan = true;

    enum class Gap { Continue, Reversed, Stopped };
    auto countGap = [&]() {
        gap += step;
        if (gap <= settings.MaxGap)
            return Gap::Continue;
        if (dir == -1)
            return Gap::Stopped;
        corners[0].y = ys[n - 1];
        x = x0;
        y = y0;
        dir = -1;
        reversed = true;
        // Following the slope, the gap that ended the upper half does not
        // count against the lower one, whose first rows measure their slope
        // over a row step or two and may round past the steepest allowed.
        if (settings.FollowSlope)
            gap = 0;
        return Gap::Reversed;
    };
    auto predictedX = [&]() {
        return ClampToInt(x0 + (static_cast<long long>(y) - y0) * slopeSum / slopeCount / 100);
    };
    auto store = [&]() {
        if (n >= capacity)
            return false;
        xs[n] = x;
        ys[n] = y;
        ++n;
        return true;
    };

    bool tracing = true;
    while (tracing && k < height) {
        const long long nextY = static_cast<long long>(y) + static_cast<long long>(step) * dir;
        if (x < region.left || x > region.right || nextY < region.top || nextY > region.bottom)
            break;
        y = static_cast<int>(nextY);
        // The classic probe is centred on the last point, which an edge
        // steeper than about one pixel per row leaves behind within a few
        // rows; from effort 1 it is centred where the mean slope puts the
        // edge once that slope passes half a pixel per row (flatter edges
        // are traced as before).
        const bool steep = settings.FollowSlope && slopeCount != 0 && std::llabs(slopeSum) >= 50 * slopeCount;
        const int centre = steep ? predictedX() : x;
        probe.StartX = centre - reach;
        probe.StartY = y;
        probe.EndX = centre + reach;
        probe.EndY = y;
        const int edges = probe.Scan(firstScan ? 0 : 1);
        firstScan = false;

        if (edges > 0) {
            int bestX = x;
            long long bestDistance = LLONG_MAX;
            for (int i = 0; i < probe.EdgeCount; ++i) {
                int ex = 0;
                int ey = 0;
                if (probe.GetEdgePoint(i, ex, ey) != 0)
                    continue;
                const long long distance = std::llabs(static_cast<long long>(ex) - x);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    bestX = ex;
                }
            }
            x = bestX;
            const long long dy = static_cast<long long>(y) - y0;
            const long long s = dy != 0 ? (static_cast<long long>(x) - x0) * 100 / dy : 0;
            if (k <= static_cast<long long>(settings.TrackSettle) * step) {
                tracing = store();
            } else {
                Gap outcome = Gap::Continue;
                if (std::llabs(s) < settings.MaxSlope) {
                    slopeSum += s;
                    ++slopeCount;
                } else {
                    outcome = countGap();
                }
                if (outcome == Gap::Continue && slopeCount != 0) {
                    if (std::llabs(static_cast<long long>(x) - predictedX()) > settings.MaxDeviation) {
                        outcome = countGap();
                    } else {
                        tracing = store();
                        gap = 0;
                    }
                }
                if (outcome == Gap::Stopped)
                    tracing = false;
            }
        } else {
            x = slopeCount != 0 ? predictedX() : x0;
            if (slopeCount < settings.TrackSettle)
                break;
            if (countGap() == Gap::Stopped)
                tracing = false;
        }
        k += step;
    }

    double intercept = 0.0;
    double slope = 0.0;
    const int count = static_cast<int>(n);
    // Measured lengths need the edge's slope first; the classic rule is
    // checked before any fit.
    bool fitted = false;
    if (settings.MeasuredLengths)
        fitted = edges::FitLine(ys, xs, count, intercept, slope) == 0;
    if (!LongEnoughFirstEdge(n * step, fitted ? slope : 0.0))
        return ReadStatus::NoCodeFound;
    if (progress < dm::kVerticalEdgeFound)
        progress = dm::kVerticalEdgeFound;
    if (!settings.MeasuredLengths)
        fitted = edges::FitLine(ys, xs, count, intercept, slope) == 0;
    if (!fitted)
        return ReadStatus::NoCodeFound;
    const double residual = edges::LineResidual(ys, xs, count, intercept, slope);
    if (!(settings.Straight > residual * 100.0 / minModule))
        return ReadStatus::NoCodeFound;

    // A trace that never turned round has its upper end at its last point.
    if (!reversed)
        corners[0].y = ys[n - 1];
    corners[1].y = ys[n - 1];
    if (!RoundToInt(corners[0].y * slope + intercept, corners[0].x) ||
        !RoundToInt(corners[1].y * slope + intercept, corners[1].x))
        return ReadStatus::NoCodeFound;
    // The other sides are probed for the opposite polarity of this edge
    // while the symbol lies on the side the first edge implies.
    sideTemplate.CopySettings(probe);
    sideTemplate.Records = sideRecords;
    sideTemplate.Capacity = 10;
    sideTemplate.StopAt = 1;
    sideTemplate.Mode = probe.Mode == -1 ? 1 : -1;
    firstSide = {intercept, slope, 1};
    firstEnds[0] = corners[0];
    firstEnds[1] = corners[1];
    hypothesis = 1;
    yielded = false;
    return ReadStatus::Ok;
}

}  // namespace dm::location
