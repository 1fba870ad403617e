/*
 * Rasters the line from the origin to (dx, dy) with an integer Bresenham walk. Both entry points
 * size the output with PointCount, then Fill writes the offsets, either into caller storage or
 * into resized vectors.
 */
#include "RasterLine.h"

#include <climits>
#include <cstdlib>
#include <new>

namespace dm::edges {

namespace {

long long PointCount(int dx, int dy)
{
    // 64-bit so that the magnitude of INT_MIN does not overflow; the count can reach 2^31 + 1.
    const long long adx = std::llabs(static_cast<long long>(dx));
    const long long ady = std::llabs(static_cast<long long>(dy));
    return (adx > ady ? adx : ady) + 1;
}

// Bresenham walk whose error term starts at major - 2 * minor; a tie (e = 0)
// keeps the minor coordinate, so the raster is fixed for every vector.
void Fill(int dx, int dy, int* xs, int* ys, long long n)
{
    const int sx = dx >= 0 ? 1 : -1;
    const int sy = dy >= 0 ? 1 : -1;
    const long long adx = std::llabs(static_cast<long long>(dx));
    const long long ady = std::llabs(static_cast<long long>(dy));
    int x = 0;
    int y = 0;
    if (adx == ady) {
        for (long long i = 0; i < n; ++i) {
            xs[i] = x;
            ys[i] = y;
            x += sx;
            y += sy;
        }
        return;
    }
    const bool majorX = adx > ady;
    const long long major = majorX ? adx : ady;
    const long long minor = majorX ? ady : adx;
    // Example dx = 4, dy = 2: e starts at 0 and the walk gives (0,0), (1,0), (2,1), (3,1), (4,2),
    // ending exactly at the vector.
    long long e = major - 2 * minor;
    for (long long i = 0; i < n; ++i) {
        xs[i] = x;
        ys[i] = y;
        if (e < 0) {
            if (majorX)
                y += sy;
            else
                x += sx;
            e += 2 * (major - minor);
        } else {
            e -= 2 * minor;
        }
        if (majorX)
            x += sx;
        else
            y += sy;
    }
}

}  // namespace

int RasterLine(int dx, int dy, int* xs, int* ys, int capacity)
{
    if (!xs || !ys)
        return -1;
    const long long n = PointCount(dx, dy);
    // A negative capacity refuses every vector.
    if (n > capacity)
        return -1;
    Fill(dx, dy, xs, ys, n);
    return static_cast<int>(n);
}

int RasterLine(int dx, int dy, std::vector<int>& xs, std::vector<int>& ys)
{
    const long long n = PointCount(dx, dy);
    try {
        // A count beyond the int result takes the same empty-array answer as a failed allocation.
        if (n > INT_MAX)
            throw std::bad_alloc();
        xs.resize(static_cast<std::size_t>(n));
        ys.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        std::vector<int>().swap(xs);
        std::vector<int>().swap(ys);
        return 0;
    }
    Fill(dx, dy, xs.data(), ys.data(), n);
    return static_cast<int>(n);
}

}  // namespace dm::edges
