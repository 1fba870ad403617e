/*
 * Handles the line raster and edge lookup for CEdgeTracker. PrepareLine turns the vector from the
 * start point to the end point into pixel offsets, reusing the cached raster when the vector is
 * unchanged or an axis-parallel line shrinks in the same direction. Scan then runs FindEdges over
 * that raster. ScanProfile drops the raster to search the caller's values instead. GetEdgePoint
 * maps a kept edge's position back to the image through the offsets of the last scan.
 */
#include "CEdgeTracker.h"

#include <climits>
#include <cstdlib>

#include "RasterLine.h"

void CEdgeTracker::CopySettings(const CEdgeTracker& source)
{
    if (this == &source)
        return;
    StartX = source.StartX;
    StartY = source.StartY;
    EndX = source.EndX;
    EndY = source.EndY;
    Image = source.Image;
    Profile = source.Profile;
    ProfileLength = source.ProfileLength;
    Threshold = source.Threshold;
    Mode = source.Mode;
    HalfWindow = source.HalfWindow;
    StopAt = source.StopAt;
    Records = source.Records;
    Capacity = source.Capacity;
    // Count and the -9999 markers are reset so that PrepareLine cannot mistake the old shape for
    // the current one and rasterises afresh.
    Count = 0;
    EdgeCount = 0;
    XOffsets.clear();
    YOffsets.clear();
    CachedDx = CachedDy = FilledDx = FilledDy = -9999;
    CachedCount = 0;
}

int CEdgeTracker::PrepareLine(int keep)
{
    const long long dx = static_cast<long long>(EndX) - StartX;
    const long long dy = static_cast<long long>(EndY) - StartY;
    const bool haveRaster = !XOffsets.empty() && !YOffsets.empty();
    // With keep != 0 the cache is trusted without checking the vector, so the old offsets are
    // applied from whatever the current start point is.
    if (keep != 0 || (dx == CachedDx && dy == CachedDy && haveRaster && Count != 0)) {
        Count = CachedCount;
        return Count;
    }
    // A vector that does not fit an int cannot be rasterised; the tracker is
    // left without a raster, so Scan refuses it.
    if (dx < INT_MIN || dx > INT_MAX || dy < INT_MIN || dy > INT_MAX) {
        XOffsets.clear();
        YOffsets.clear();
        Count = 0;
        CachedDx = CachedDy = FilledDx = FilledDy = -9999;
        CachedCount = 0;
        return Count;
    }
    // The raster of an axis-parallel line is the start of the raster of any
    // longer one in the same direction: a scan line that resumes beyond an
    // edge reuses the raster it already has.
    const long long n = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) + 1;
    const bool sameSign = (dx >= 0) == (FilledDx >= 0) && (dy >= 0) == (FilledDy >= 0);
    // Example: arrays filled for dx = 10, dy = 0 hold 11 points, so dx = 6, dy = 0 gives n = 7 and
    // uses their first 7 without rasterising.
    const bool prefix = haveRaster && sameSign &&
                        ((dy == 0 && FilledDy == 0 && dx * dx <= static_cast<long long>(FilledDx) * FilledDx) ||
                         (dx == 0 && FilledDx == 0 && dy * dy <= static_cast<long long>(FilledDy) * FilledDy));
    if (prefix) {
        Count = static_cast<int>(n);
    } else {
        XOffsets.clear();
        YOffsets.clear();
        Count = dm::edges::RasterLine(static_cast<int>(dx), static_cast<int>(dy), XOffsets, YOffsets);
        FilledDx = Count != 0 ? static_cast<int>(dx) : -9999;
        FilledDy = Count != 0 ? static_cast<int>(dy) : -9999;
    }
    // Cached may now be shorter than Filled, which still names the line the arrays hold, so later
    // prefix checks compare against the real contents.
    CachedDx = static_cast<int>(dx);
    CachedDy = static_cast<int>(dy);
    CachedCount = Count;
    return Count;
}

int CEdgeTracker::Scan(int keep)
{
    PrepareLine(keep);
    if (XOffsets.empty() || YOffsets.empty() || Count < 1)
        return -1;
    return FindEdges();
}

int CEdgeTracker::ScanProfile(const int* values, int n)
{
    XOffsets.clear();
    YOffsets.clear();
    // With the raster gone, GetEdgePoint answers -1 for every edge found in the profile.
    CachedDx = CachedDy = FilledDx = FilledDy = -9999;
    CachedCount = 0;
    Count = n;
    if (n <= 0 || !values)
        return -1;
    Profile = values;
    ProfileLength = n;
    return FindEdges();
}

int CEdgeTracker::GetEdgePoint(int i, int& x, int& y) const
{
    if (!Records || XOffsets.empty() || YOffsets.empty() || i < 0 || i >= EdgeCount)
        return -1;
    const int p = Records[i].Position;
    // The position must lie within the current line shape, not just the arrays, which may hold a
    // longer line.
    if (p < 0 || p >= CachedCount || p >= static_cast<int>(XOffsets.size()))
        return -1;
    x = StartX + XOffsets[static_cast<std::size_t>(p)];
    y = StartY + YOffsets[static_cast<std::size_t>(p)];
    return 0;
}

CPoint CEdgeTracker::GetEdgePoint(int i) const
{
    CPoint point = {StartX, StartY};
    GetEdgePoint(i, point.x, point.y);
    return point;
}
