#include <climits>
#include <cstdlib>

#include "CEdgeTracker.h"

// The probe is laid across the edge so that the edge is expected one point
// past its first third; the sideways drift of the edge per path point is
// estimated from the placements so far and the probe is moved along its own
// raster to follow it. Intermediate products are 64-bit: the drift terms
// grow with the path length.
int CEdgeTracker::FollowEdge(const int* pathX, const int* pathY, int length, int step, int* outX, int* outY,
                             int outCapacity, int maxGap, int maxDeviation, int* coverage)
{
    const int x0 = StartX;
    const int y0 = StartY;
    const int probePoints = CachedCount;
    const long long expected = probePoints / 3 + 1;
    // Without a positive step the walk would never advance.
    if (!pathX || !pathY || !outX || !outY || step < 1)
        length = 0;

    long long i = 0;
    int found = 0;
    long long gap = 0;
    long long shift = 0;
    int offX = 0;
    int offY = 0;
    long long driftSum = 0;
    int driftCount = 0;

    while (i < length) {
        StartX = x0 + pathX[i] + offX;
        StartY = y0 + pathY[i] + offY;
        if (Scan(1) <= 0) {
            gap += step;
            if (gap > maxGap)
                break;
            i += step;
            continue;
        }

        int chosen = 0;
        if (i != 0) {
            long long d = Records[0].Position - expected;
            for (int j = 1; j < EdgeCount; ++j) {
                const long long dj = Records[j].Position - expected;
                if (std::llabs(dj) < std::llabs(d)) {
                    d = dj;
                    chosen = j;
                }
            }
            if (i / step >= 6) {
                if (driftCount < 10) {
                    driftSum += (shift + d) * 100 / i;
                    ++driftCount;
                } else {
                    driftSum = ((shift + d) * driftCount * 300 / i + 7 * driftSum) / 10;
                }
            }
            const long long drift = driftCount != 0 ? driftSum / driftCount : 0;
            const long long predicted = (i * drift + 50) / 100;
            if (std::llabs(d + shift - predicted) > maxDeviation) {
                gap += step;
                if (gap > maxGap)
                    break;
            }
            const long long newShift = ((i + step) * drift + 50) / 100;
            const long long delta = newShift - shift;
            shift = newShift;
            if (std::llabs(delta) >= probePoints) {
                gap += step;
                if (gap > maxGap)
                    break;
            } else if (delta >= 0) {
                offX += XOffsets[static_cast<std::size_t>(delta)];
                offY += YOffsets[static_cast<std::size_t>(delta)];
            } else {
                offX -= XOffsets[static_cast<std::size_t>(-delta)];
                offY -= YOffsets[static_cast<std::size_t>(-delta)];
            }
        }

        if (found >= outCapacity)
            break;
        const CPoint point = GetEdgePoint(chosen);
        outX[found] = point.x;
        outY[found] = point.y;
        ++found;
        gap = 0;
        i += step;
    }

    if (coverage) {
        const long long span = i - gap;
        const long long share = span > 0 ? static_cast<long long>(found) * step * 100 / span : 0;
        *coverage = share > INT_MAX ? INT_MAX : static_cast<int>(share);
    }
    return found;
}
