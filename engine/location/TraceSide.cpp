#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>

#include "../edges/LineFit.h"
#include "../edges/RasterLine.h"
#include "../geometry/Point.h"
#include "SymbolFinder.h"

namespace dm::location {

using geometry::RoundToInt;

// Finds one side of the symbol: a search probe crosses the expected side near
// its start (from two probe units inside to two outside); from each edge on
// it, in turn, the follow probe is slid along the side's path and a line is
// fitted to what it collected. The first edge whose follow is dense enough
// and whose fitted side is long enough wins.
// Throws std::bad_alloc when its point arrays cannot grow.
int SymbolFinder::TraceSide(int x0, int y0, int dx, int dy, int hx, int hy, int qx, int qy,
                            const CEdgeTracker& probeTemplate, int step, int minLength, int maxGap, int maxDeviation,
                            int minCoverage, FittedSide& side)
{
    if (OutOfTime())
        return 0;
    side.Length = 0;
    side.Orientation = -1;

    // A line inside the region has fewer points than its width plus height.
    const long long extent = std::llabs(static_cast<long long>(region.right) - region.left) +
                             std::llabs(static_cast<long long>(region.bottom) - region.top);
    const int capacity = extent > INT_MAX - 1 ? INT_MAX - 1 : static_cast<int>(extent);
    if (sideX.size() < static_cast<std::size_t>(capacity)) {
        sideX.resize(static_cast<std::size_t>(capacity));
        sideY.resize(static_cast<std::size_t>(capacity));
    }

    int pathDx = 0;
    int pathDy = 0;
    if (geometry::ClipToRect(x0, y0, dx, dy, region, pathDx, pathDy) < 0)
        return 0;
    const int pathLength = edges::RasterLine(pathDx, pathDy, pathX, pathY);
    if (pathLength == 0)
        throw std::bad_alloc();

    const long long sx = static_cast<long long>(x0) + hx - 2LL * qx;
    const long long sy = static_cast<long long>(y0) + hy - 2LL * qy;
    if (sx < region.left || sx > region.right || sy < region.top || sy > region.bottom)
        return 0;
    const long long qx4 = 4LL * qx;
    const long long qy4 = 4LL * qy;
    if (qx4 < INT_MIN || qx4 > INT_MAX || qy4 < INT_MIN || qy4 > INT_MAX)
        return 0;
    int searchDx = 0;
    int searchDy = 0;
    if (geometry::ClipToRect(static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(qx4),
                             static_cast<int>(qy4), region, searchDx, searchDy) < 0)
        return 0;
    searchProbe.CopySettings(probeTemplate);
    searchProbe.StartX = static_cast<int>(sx);
    searchProbe.StartY = static_cast<int>(sy);
    searchProbe.EndX = searchProbe.StartX + searchDx;
    searchProbe.EndY = searchProbe.StartY + searchDy;

    followProbe.CopySettings(probeTemplate);
    followProbe.StartX = 0;
    followProbe.StartY = 0;
    followProbe.EndX = static_cast<int>(3LL * qx4 / 4);
    followProbe.EndY = static_cast<int>(3LL * qy4 / 4);
    if (followProbe.PrepareLine(0) == 0)
        throw std::bad_alloc();

    const bool fitYOverX = std::llabs(static_cast<long long>(dx)) > std::llabs(static_cast<long long>(dy));
    // How far the search has moved outward across the side; it must grow with
    // every candidate, or a probe that finds its edges behind it would never end.
    long long reached = LLONG_MIN;
    for (int keep = 0;; keep = 1) {
        if (OutOfTime() || searchProbe.Scan(keep) <= 0)
            return side.Length;
        int ex = 0;
        int ey = 0;
        if (searchProbe.GetEdgePoint(0, ex, ey) != 0 || (ex == searchProbe.StartX && ey == searchProbe.StartY))
            return side.Length;
        const long long along = (static_cast<long long>(ex) - sx) * qx + (static_cast<long long>(ey) - sy) * qy;
        if (along <= reached)
            return side.Length;
        reached = along;
        // The next search continues beyond this edge.
        searchProbe.StartX = ex;
        searchProbe.StartY = ey;

        followProbe.StartX = ex - qx;
        followProbe.StartY = ey - qy;
        int coverage = 0;
        const int found = followProbe.FollowEdge(pathX.data(), pathY.data(), pathLength, step, sideX.data(),
                                                 sideY.data(), capacity, maxGap, maxDeviation, &coverage);
        if (coverage <= minCoverage || found < 1)
            continue;

        const int last = found - 1;
        FittedSide fit;
        if (fitYOverX) {
            if (edges::FitLine(sideX.data(), sideY.data(), found, fit.Intercept, fit.Slope) != 0)
                continue;
            fit.A.x = sideX[0];
            fit.B.x = sideX[static_cast<std::size_t>(last)];
            if (!RoundToInt(fit.A.x * fit.Slope + fit.Intercept, fit.A.y) ||
                !RoundToInt(fit.B.x * fit.Slope + fit.Intercept, fit.B.y))
                continue;
            fit.Orientation = 0;
        } else {
            if (edges::FitLine(sideY.data(), sideX.data(), found, fit.Intercept, fit.Slope) != 0)
                continue;
            fit.A.y = sideY[0];
            fit.B.y = sideY[static_cast<std::size_t>(last)];
            if (!RoundToInt(fit.A.y * fit.Slope + fit.Intercept, fit.A.x) ||
                !RoundToInt(fit.B.y * fit.Slope + fit.Intercept, fit.B.x))
                continue;
            fit.Orientation = 1;
        }
        const double ddx = static_cast<double>(fit.A.x) - fit.B.x;
        const double ddy = static_cast<double>(fit.A.y) - fit.B.y;
        int length = 0;
        if (!RoundToInt(std::sqrt(ddx * ddx + ddy * ddy), length))
            continue;
        if (length > minLength) {
            fit.Length = length;
            side = fit;
            return length;
        }
        side.Length = 0;
    }
}

}  // namespace dm::location
