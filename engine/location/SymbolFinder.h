// The classic finder: horizontal scan lines, an edge followed up and down
// into the first side of an L, then the other three sides under four
// hypotheses. It yields candidate quadrilaterals one at a time and never
// looks at what becomes of them.
#pragma once

#include <optional>
#include <vector>

#include "../common/ReadStatus.h"
#include "../common/TimeLimit.h"
#include "../edges/CEdgeTracker.h"
#include "../edges/EdgeRecord.h"
#include "../interface/CDib.h"
#include "Candidate.h"

namespace dm::location {

enum class FinderStep {
    Candidate,   // a candidate was written to the caller's value
    TraceEnded,  // an edge's trace is over; TraceFailure() says whether it yielded nothing
    Exhausted,   // every scan line is done
    TimedOut,    // the time limit ended the search
};

class SymbolFinder {
public:
    // Begins a search over the image's region of interest. The corner
    // estimate starts from `corners`: the finder refines its four points in
    // place as it goes, and a trace that fails leaves what it had written.
    // Answers Ok, or RoiTooSmall when the region cannot hold a symbol (the
    // search is then over).
    ReadStatus Start(const CDib& image, const FinderSettings& settings, const TimeLimit& limit,
                 const CPoint (&corners)[4]);

    // The next step of the search. With FinderStep::Candidate, `out` holds
    // the candidate; the caller reports nothing back.
    FinderStep Next(Candidate& out);

    // After FinderStep::TraceEnded: the trace's own status when it yielded no
    // candidate (NoCodeFound or OutOfMemory), nothing when it yielded some.
    std::optional<ReadStatus> TraceFailure() const { return traceFailure; }
    // The corner estimate as the search has left it.
    const CPoint (&Corners() const)[4] { return corners; }
    // The furthest progress code reached (0 before any edge).
    int Progress() const { return progress; }
    // The last error met since the previous call (TimedOut, RoiTooSmall), then cleared.
    std::optional<ReadStatus> TakeError()
    {
        const std::optional<ReadStatus> e = error;
        error.reset();
        return e;
    }

    // ---- the steps, public so that they can be tested on their own ----
    // Prepares the steps for `image` within `region` without starting a scan.
    void Prepare(const CDib& image, const CRect& region, const FinderSettings& settings, const TimeLimit& limit,
                 const CPoint (&corners)[4]);
    // Follows the edge that `found` stopped at up and then down. Ok when it
    // is long and straight enough to be a first side: corners 0 and 1 then
    // hold its ends and the hypotheses are ready to run; else NoCodeFound.
    // Throws std::bad_alloc when its point storage cannot grow.
    ReadStatus TraceVerticalEdge(const CEdgeTracker& found);
    // Runs the remaining hypotheses of the last traced edge until one yields
    // a candidate (true) or none is left (false).
    bool TraceOtherSides(Candidate& out);
    // Traces one side from (x0, y0) along (dx, dy); answers its length (0:
    // none) and fills `side`. See TraceSide.cpp.
    int TraceSide(int x0, int y0, int dx, int dy, int hx, int hy, int qx, int qy, const CEdgeTracker& probeTemplate,
                  int step, int minLength, int maxGap, int maxDeviation, int minCoverage, FittedSide& side);
    // The module size, in pixels, shown by the timing side `side`, traced
    // with the outward probe vector (qx, qy); 0 when it cannot tell. See
    // MeasureTimingModule.cpp.
    double MeasureTimingModule(const FittedSide& side, int qx, int qy);
    // The threshold of the vertical edge probe after its last scan.
    int EdgeProbeThreshold() const { return edgeProbe.Threshold; }

private:
    enum class Phase { NextLine, NextEdge, Hypotheses, Done };

    bool OutOfTime();
    bool LongEnoughFirstEdge(long long rows, double slope) const;
    int TracedSideMinimum(int modules, double measuredModule) const;
    bool AdvanceLine();
    std::optional<FinderStep> NextEdge();

    const CDib* image = nullptr;
    FinderSettings settings;
    TimeLimit limit;
    CRect region = {0, 0, 0, 0};
    CPoint corners[4] = {};
    int progress = 0;
    std::optional<ReadStatus> error;
    std::optional<ReadStatus> traceFailure;

    // Scan order: level d halves the region's height, k counts its lines.
    Phase phase = Phase::Done;
    long long height = 0;
    long long spacing = 0;
    long long level = 0;
    long long line = 0;
    int trackerIndex = 0;      // 0 left, 1 right, 2 both done for this round
    bool foundInRound = false;
    int edgeX = 0;             // where the current edge's scan stopped

    // The first side of the current trace and the hypotheses left to try.
    geometry::FittedLine firstSide;
    CPoint firstEnds[2] = {};  // corners 0 and 1 as the trace found them
    int hypothesis = 5;
    bool yielded = false;

    // Working trackers and point arrays, kept so that their storage is
    // reused from line to line and from read to read.
    CEdgeTracker scanLeft;
    CEdgeTracker scanRight;
    EdgeRecord scanRecords[5];
    CEdgeTracker edgeProbe;
    EdgeRecord edgeProbeRecords[10];
    CEdgeTracker sideTemplate;
    EdgeRecord sideRecords[10];
    CEdgeTracker searchProbe;
    CEdgeTracker followProbe;
    std::vector<int> edgeXs;
    std::vector<int> edgeYs;
    std::vector<int> pathX;
    std::vector<int> pathY;
    std::vector<int> sideX;
    std::vector<int> sideY;
    std::vector<int> profile;
};

}  // namespace dm::location
