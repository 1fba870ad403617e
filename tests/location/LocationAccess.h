// Reaches the finder's private steps and its record of the candidates it
// hands to sampling.
#pragma once

#include <vector>

#include "DMReader.h"

struct LocationTestAccess {
    // Prepares the driver as a read would, without a time limit.
    static void Begin(CcDMRead& r, CDib& image, CcDMCode& code)
    {
        r.Image = &image;
        r.Code = &code;
        r.Deadline = 0;
    }
    static void SetRegion(CcDMRead& r, int left, int top, int right, int bottom)
    {
        r.Roi.left = left;
        r.Roi.top = top;
        r.Roi.right = right;
        r.Roi.bottom = bottom;
    }
    static void RecordCandidates(CcDMRead& r, std::vector<LocatedCandidate>* log) { r.CandidateLog = log; }
    static int ClipToRoi(const CcDMRead& r, int x, int y, int dx, int dy, int& ox, int& oy)
    {
        return r.ClipToRoi(x, y, dx, dy, ox, oy);
    }
    static int IntersectLines(const CcDMRead& r, const FittedLine& a, const FittedLine& b, CPoint& p)
    {
        return r.IntersectLines(a, b, p);
    }
    static int TraceSide(CcDMRead& r, int x0, int y0, int dx, int dy, int hx, int hy, int qx, int qy,
                         const CEdgeTracker& probe, int minCoverage, FittedSide& side)
    {
        return r.TraceSide(x0, y0, dx, dy, hx, hy, qx, qy, probe, 3, 42, 6, 150, minCoverage, side);
    }
    static int TraceVerticalEdge(CcDMRead& r, const CEdgeTracker& found) { return r.TraceVerticalEdge(found); }
    // Record fields a read would have set before the trace.
    static void Prepare(CcDMCode& c, int progress, CPoint corner) { c.Progress = progress; c.Corners[0] = c.Corners[1] = corner; }
    static void SetMaxSlope(CcDMCode& c, int maxSlope) { c.MaxSlope = maxSlope; }
    static int EdgeProbeThreshold(const CcDMRead& r) { return r.EdgeProbe.Threshold; }
};
