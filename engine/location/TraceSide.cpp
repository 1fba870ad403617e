#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>

#include "../edges/LineFit.h"
#include "../edges/RasterLine.h"
#include "../interface/CcDMRead.h"
#include "../interface/StatusCodes.h"

// Finds one side of the symbol: a search probe crosses the expected side near
// its start (from two probe units inside to two outside); from each edge on
// it, in turn, the follow probe is slid along the side's path and a line is
// fitted to what it collected. The first edge whose follow is dense enough
// and whose fitted side is long enough wins.
int CcDMRead::TraceSide(int x0, int y0, int dx, int dy, int hx, int hy, int qx, int qy,
                        const CEdgeTracker& probeTemplate, int step, int minLength, int maxGap, int maxDeviation,
                        int minCoverage, FittedSide& side)
{
    if (CheckTimeout())
        return 0;
    side.Length = 0;
    side.Orientation = -1;

    // A line inside the region has fewer points than its width plus height.
    const long long extent = std::llabs(static_cast<long long>(Roi.right) - Roi.left) +
                             std::llabs(static_cast<long long>(Roi.bottom) - Roi.top);
    const int capacity = extent > INT_MAX - 1 ? INT_MAX - 1 : static_cast<int>(extent);
    try {
        if (SideX.size() < static_cast<std::size_t>(capacity)) {
            SideX.resize(static_cast<std::size_t>(capacity));
            SideY.resize(static_cast<std::size_t>(capacity));
        }
    } catch (const std::bad_alloc&) {
        Code->Error = dm::kOutOfMemory;
        return 0;
    }

    int pathDx = 0;
    int pathDy = 0;
    if (ClipToRoi(x0, y0, dx, dy, pathDx, pathDy) < 0)
        return 0;
    const int pathLength = RasterLine(pathDx, pathDy, PathX, PathY);
    if (pathLength == 0) {
        Code->Error = dm::kOutOfMemory;
        return 0;
    }

    const long long sx = static_cast<long long>(x0) + hx - 2LL * qx;
    const long long sy = static_cast<long long>(y0) + hy - 2LL * qy;
    if (sx < Roi.left || sx > Roi.right || sy < Roi.top || sy > Roi.bottom)
        return 0;
    const long long qx4 = 4LL * qx;
    const long long qy4 = 4LL * qy;
    if (qx4 < INT_MIN || qx4 > INT_MAX || qy4 < INT_MIN || qy4 > INT_MAX)
        return 0;
    int searchDx = 0;
    int searchDy = 0;
    if (ClipToRoi(static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(qx4), static_cast<int>(qy4),
                  searchDx, searchDy) < 0)
        return 0;
    SearchProbe.CopySettings(probeTemplate);
    SearchProbe.StartX = static_cast<int>(sx);
    SearchProbe.StartY = static_cast<int>(sy);
    SearchProbe.EndX = SearchProbe.StartX + searchDx;
    SearchProbe.EndY = SearchProbe.StartY + searchDy;

    FollowProbe.CopySettings(probeTemplate);
    FollowProbe.StartX = 0;
    FollowProbe.StartY = 0;
    FollowProbe.EndX = static_cast<int>(3LL * qx4 / 4);
    FollowProbe.EndY = static_cast<int>(3LL * qy4 / 4);
    if (FollowProbe.PrepareLine(0) == 0) {
        Code->Error = dm::kOutOfMemory;
        return 0;
    }

    const bool fitYOverX = std::llabs(static_cast<long long>(dx)) > std::llabs(static_cast<long long>(dy));
    // How far the search has moved outward across the side; it must grow with
    // every candidate, or a probe that finds its edges behind it would never end.
    long long reached = LLONG_MIN;
    for (int keep = 0;; keep = 1) {
        if (CheckTimeout() || SearchProbe.Scan(keep) <= 0)
            return side.Length;
        int ex = 0;
        int ey = 0;
        if (SearchProbe.GetEdgePoint(0, ex, ey) != 0 || (ex == SearchProbe.StartX && ey == SearchProbe.StartY))
            return side.Length;
        const long long along = (static_cast<long long>(ex) - sx) * qx + (static_cast<long long>(ey) - sy) * qy;
        if (along <= reached)
            return side.Length;
        reached = along;
        // The next search continues beyond this edge.
        SearchProbe.StartX = ex;
        SearchProbe.StartY = ey;

        FollowProbe.StartX = ex - qx;
        FollowProbe.StartY = ey - qy;
        int coverage = 0;
        const int found = FollowProbe.FollowEdge(PathX.data(), PathY.data(), pathLength, step, SideX.data(),
                                                 SideY.data(), capacity, maxGap, maxDeviation, &coverage);
        if (coverage <= minCoverage || found < 1)
            continue;

        const int last = found - 1;
        FittedSide fit;
        if (fitYOverX) {
            if (FitLine(SideX.data(), SideY.data(), found, fit.Intercept, fit.Slope) != 0)
                continue;
            fit.A.x = SideX[0];
            fit.B.x = SideX[static_cast<std::size_t>(last)];
            if (!RoundToInt(fit.A.x * fit.Slope + fit.Intercept, fit.A.y) ||
                !RoundToInt(fit.B.x * fit.Slope + fit.Intercept, fit.B.y))
                continue;
            fit.Orientation = 0;
        } else {
            if (FitLine(SideY.data(), SideX.data(), found, fit.Intercept, fit.Slope) != 0)
                continue;
            fit.A.y = SideY[0];
            fit.B.y = SideY[static_cast<std::size_t>(last)];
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
