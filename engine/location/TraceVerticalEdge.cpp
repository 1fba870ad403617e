#include <climits>
#include <cstdlib>
#include <new>

#include "../edges/LineFit.h"
#include "../interface/CcDMRead.h"
#include "../interface/StatusCodes.h"

namespace {

int ClampToInt(long long v)
{
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

}  // namespace

// Follows an edge found on a scan line up and then down, row by row, with a
// short horizontal probe that only sees edges of the same polarity. The
// first rows are taken as they come; after them a point must keep the
// edge's mean slope and lie near the line that slope predicts, or it counts
// as a gap. Too long a gap turns the trace round (going up) or ends it.
int CcDMRead::TraceVerticalEdge(const CEdgeTracker& found)
{
    int x0 = 0;
    int y0 = 0;
    if (!found.Records || found.GetEdgePoint(0, x0, y0) != 0)
        return dm::kNoCodeFound;
    const int step = Code->TrackStep;
    const int reach = Code->ProbeReach;
    const int minModule = Code->MinModuleSize;
    if (step < 1)
        return dm::kNoCodeFound;  // a row step of 0 would never move

    CEdgeTracker& probe = EdgeProbe;
    probe.CopySettings(found);
    probe.Records = EdgeProbeRecords;
    probe.Capacity = 10;
    probe.StopAt = 0;
    probe.Mode = found.Records[0].Direction;

    // Rows are at least one pixel apart, so the region's height bounds the
    // number of points; one slot more keeps a flat region safe.
    const long long height = std::llabs(static_cast<long long>(Roi.bottom) - Roi.top);
    const long long capacity = height + 1;
    try {
        if (capacity > INT_MAX)
            throw std::bad_alloc();
        if (EdgeX.size() < static_cast<std::size_t>(capacity)) {
            EdgeX.resize(static_cast<std::size_t>(capacity));
            EdgeY.resize(static_cast<std::size_t>(capacity));
        }
    } catch (const std::bad_alloc&) {
        return dm::kOutOfMemory;
    }
    int* xs = EdgeX.data();
    int* ys = EdgeY.data();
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
        if (gap <= Code->MaxGap)
            return Gap::Continue;
        if (dir == -1)
            return Gap::Stopped;
        Code->Corners[0].y = ys[n - 1];
        x = x0;
        y = y0;
        dir = -1;
        reversed = true;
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
        if (x < Roi.left || x > Roi.right || nextY < Roi.top || nextY > Roi.bottom)
            break;
        y = static_cast<int>(nextY);
        probe.StartX = x - reach;
        probe.StartY = y;
        probe.EndX = x + reach;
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
            if (k <= static_cast<long long>(Code->TrackSettle) * step) {
                tracing = store();
            } else {
                Gap outcome = Gap::Continue;
                if (std::llabs(s) < Code->MaxSlope) {
                    slopeSum += s;
                    ++slopeCount;
                } else {
                    outcome = countGap();
                }
                if (outcome == Gap::Continue && slopeCount != 0) {
                    if (std::llabs(static_cast<long long>(x) - predictedX()) > Code->MaxDeviation) {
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
            if (slopeCount < Code->TrackSettle)
                break;
            if (countGap() == Gap::Stopped)
                tracing = false;
        }
        k += step;
    }

    if (n * step < 7LL * minModule)
        return dm::kNoCodeFound;
    Code->RaiseProgress(dm::kVerticalEdgeFound);
    double intercept = 0.0;
    double slope = 0.0;
    const int count = static_cast<int>(n);
    if (FitLine(ys, xs, count, intercept, slope) != 0)
        return dm::kNoCodeFound;
    const double residual = LineResidual(ys, xs, count, intercept, slope);
    if (!(Code->Straight > residual * 100.0 / minModule))
        return dm::kNoCodeFound;

    // A trace that never turned round has its upper end at its last point.
    if (!reversed)
        Code->Corners[0].y = ys[n - 1];
    Code->Corners[1].y = ys[n - 1];
    if (!RoundToInt(Code->Corners[0].y * slope + intercept, Code->Corners[0].x) ||
        !RoundToInt(Code->Corners[1].y * slope + intercept, Code->Corners[1].x))
        return dm::kNoCodeFound;
    return FindOtherEdges(probe, intercept, slope);
}
