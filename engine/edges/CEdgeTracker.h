// Box-difference edge search along a rasterised line in an image view, or
// along a value profile. At every position the values just ahead are summed
// against the values just behind; each run of positions whose gradient
// exceeds the threshold is reduced to one edge at its strongest position.
#pragma once

#include <vector>

#include "../interface/CDib.h"
#include "../interface/DMTypes.h"
#include "EdgeRecord.h"

class CEdgeTracker {
public:
    CEdgeTracker() = default;
    ~CEdgeTracker() = default;
    // A tracker is never copied whole: CopySettings takes another tracker's
    // settings without its raster, so probes can share one configuration.
    CEdgeTracker(const CEdgeTracker&) = delete;
    CEdgeTracker& operator=(const CEdgeTracker&) = delete;
    CEdgeTracker(CEdgeTracker&&) = default;
    CEdgeTracker& operator=(CEdgeTracker&&) = default;

    // Takes start, end, image, profile, threshold, mode, half window, keeping
    // rule and records of source. The own raster is dropped (its storage is
    // kept for reuse), so the next scan rasterises afresh.
    void CopySettings(const CEdgeTracker& source);

    // Makes the raster fit the current line; with keep != 0 the cached shape
    // is used as it is, from the current start point. Answers Count.
    int PrepareLine(int keep);
    // PrepareLine(keep), then FindEdges: the number of edges kept, or -1 when
    // there is no raster or a setting is unusable.
    int Scan(int keep);
    // Searches n caller-owned values instead of image pixels; the raster is
    // dropped and every later scan reads the profile. -1 when n <= 0.
    int ScanProfile(const int* values, int n);
    // The search over Count values; answers EdgeCount, or -1 when Image is
    // null, Records/Capacity/HalfWindow are unusable, or fewer than Count
    // values exist.
    int FindEdges();

    // Image point of kept edge i: 0, or -1 when it has none.
    int GetEdgePoint(int i, int& x, int& y) const;
    // The same as a point; the start point when edge i has no image point.
    CPoint GetEdgePoint(int i) const;
    int ReadPixel(int x, int y) const { return Image ? Image->ReadPixel(x, y) : -1; }

    // Slides this tracker's probe along a path of offsets (relative to the
    // probe's start point at entry), keeping it centred on the edge, and
    // writes one image point per placement that found the edge (at most
    // outCapacity). Answers the number of points; coverage (optional)
    // receives the share of the walked path that carried the edge, percent.
    int FollowEdge(const int* pathX, const int* pathY, int length, int step, int* outX, int* outY,
                   int outCapacity, int maxGap, int maxDeviation, int* coverage);

    // Raster access: the offsets of the current line shape.
    int RasterCount() const { return XOffsets.empty() ? 0 : CachedCount; }
    int OffsetX(int i) const { return XOffsets[static_cast<std::size_t>(i)]; }
    int OffsetY(int i) const { return YOffsets[static_cast<std::size_t>(i)]; }

    // Settings, set by the user before a scan.
    int StartX = 0;
    int StartY = 0;
    int EndX = 0;
    int EndY = 0;
    const CDib* Image = nullptr;
    int Count = 0;                     // points of the line or profile scanned
    int Threshold = 0;                 // a gradient must be strictly greater
    int Mode = 0;                      // 1 falling, -1 rising, 0 either
    int HalfWindow = 1;                // values summed on each side, >= 1
    int StopAt = 0;                    // k > 0: stop at edge k; 0: collect; < 0: keep latest
    EdgeRecord* Records = nullptr;     // caller-owned, Capacity records
    int Capacity = 0;
    int EdgeCount = 0;                 // edges kept by the last scan

private:
    std::vector<int> XOffsets;
    std::vector<int> YOffsets;
    std::vector<int> Values;           // pixel values of the line being scanned
    const int* Profile = nullptr;
    int ProfileLength = 0;
    int CachedDx = -9999;
    int CachedDy = -9999;
    int CachedCount = 0;
    int FilledDx = -9999;              // the line whose raster the arrays hold;
    int FilledDy = -9999;              // the cached line may use only its start
};
