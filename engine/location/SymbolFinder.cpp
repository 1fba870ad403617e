#include "SymbolFinder.h"

#include <climits>
#include <cmath>

#include "../geometry/Point.h"
#include "../interface/StatusCodes.h"

namespace dm::location {

void ProbeVectors(double slope, int minModuleSize, int probeReach, int& ax, int& ay, int& px, int& py)
{
    const double t = std::atan(slope);
    const double half = minModuleSize * 0.5;
    ax = static_cast<int>(std::floor(std::cos(t) * half + 0.5));
    ay = static_cast<int>(std::floor(std::sin(t) * half + 0.5));
    px = static_cast<int>(std::floor(probeReach * std::sin(t) + 0.5));
    py = static_cast<int>(std::floor(probeReach * std::cos(t) + 0.5));
}

void SymbolFinder::Prepare(const CDib& view, const CRect& roi, const FinderSettings& s, const TimeLimit& l,
                           const CPoint (&start)[4])
{
    image = &view;
    region = roi;
    settings = s;
    limit = l;
    for (int i = 0; i < 4; ++i)
        corners[i] = start[i];
    progress = 0;
    error.reset();
    traceFailure.reset();
    hypothesis = 5;
    phase = Phase::Done;
}

bool SymbolFinder::OutOfTime()
{
    if (!limit.Expired())
        return false;
    error = ReadStatus::TimedOut;
    return true;
}

// Horizontal scan lines over the region in coarse-to-fine order: the first
// halves the region, each further level adds the lines halfway between those
// already scanned, until the lines come closer than half a minimum module.
ReadStatus SymbolFinder::Start(const CDib& view, const FinderSettings& s, const TimeLimit& l, const CPoint (&start)[4])
{
    Prepare(view, view.GetRoi(), s, l, start);
    // 64-bit: an unchecked region may span nearly the whole int range.
    height = static_cast<long long>(region.bottom) - region.top;
    const long long width = static_cast<long long>(region.right) - region.left;
    const int minModule = settings.MinModuleSize;
    // The classic rule asks for ten smallest modules each way; measured, the
    // region need only hold the shortest side of a symbol of that module.
    const long long least = (settings.MeasuredLengths ? kShortestSideModules : 10LL) * minModule;
    if (height < least || width < least)
        return ReadStatus::RoiTooSmall;

    for (CEdgeTracker* tracker : {&scanLeft, &scanRight}) {
        tracker->Image = image;
        tracker->Mode = 0;
        tracker->HalfWindow = settings.EdgeWindow;
        tracker->StopAt = 1;
        tracker->Records = scanRecords;
        tracker->Capacity = 5;
    }
    spacing = minModule / 2;
    level = 0;
    line = 0;
    phase = Phase::NextLine;
    return ReadStatus::Ok;
}

// Lines closer than one pixel would repeat rows; with a valid minimum module
// size the spacing test stops the levels before that.
bool SymbolFinder::AdvanceLine()
{
    if (level == 0) {
        level = 2;
        line = 1;
    } else if ((line += 2) >= level) {
        level *= 2;
        line = 1;
    }
    return level <= height && height / level >= spacing;
}

FinderStep SymbolFinder::Next(Candidate& out)
{
    traceFailure.reset();
    for (;;) {
        switch (phase) {
        case Phase::Done:
            return FinderStep::Exhausted;
        case Phase::NextLine: {
            if (!AdvanceLine()) {
                phase = Phase::Done;
                return FinderStep::Exhausted;
            }
            if (OutOfTime()) {
                phase = Phase::Done;
                return FinderStep::TimedOut;
            }
            const int y = region.top + static_cast<int>(line * height / level);
            scanLeft.StartX = region.left;
            scanLeft.StartY = y;
            scanLeft.EndX = region.right - 1;
            scanLeft.EndY = y;
            scanRight.StartX = region.right - 1;
            scanRight.StartY = y;
            scanRight.EndX = region.left;
            scanRight.EndY = y;
            trackerIndex = 0;
            foundInRound = false;
            phase = Phase::NextEdge;
            break;
        }
        case Phase::NextEdge:
            if (const std::optional<FinderStep> step = NextEdge())
                return *step;
            break;
        case Phase::Hypotheses:
            if (TraceOtherSides(out))
                return FinderStep::Candidate;
            // The trace is over; the scan goes on beyond its edge.
            (trackerIndex == 0 ? scanLeft : scanRight).StartX = edgeX;
            ++trackerIndex;
            phase = Phase::NextEdge;
            if (!yielded)
                traceFailure = ReadStatus::NoCodeFound;
            return FinderStep::TraceEnded;
        }
    }
}

// One edge from the left, one from the right, until they meet. The right
// tracker's edge is turned round so that every probe of the finder sees
// edges from left to right. Answers the step to report, or nothing when the
// search goes on in the phase it has moved to (the next line, or the
// hypotheses of a trace that has begun).
std::optional<FinderStep> SymbolFinder::NextEdge()
{
    for (;;) {
        if (trackerIndex == 2) {
            if (!(foundInRound && scanLeft.StartX < scanRight.StartX)) {
                phase = Phase::NextLine;
                return std::nullopt;
            }
            trackerIndex = 0;
            foundInRound = false;
        }
        CEdgeTracker& tracker = trackerIndex == 0 ? scanLeft : scanRight;
        tracker.Threshold = settings.Contrast;
        int ex = 0;
        int ey = 0;
        if (tracker.Scan(0) <= 0 || tracker.GetEdgePoint(0, ex, ey) != 0) {
            ++trackerIndex;
            continue;
        }
        foundInRound = true;
        if (progress < dm::kInitialEdgeFound)
            progress = dm::kInitialEdgeFound;
        if (OutOfTime()) {
            phase = Phase::Done;
            return FinderStep::TimedOut;
        }
        if (settings.EdgeAdapt != 0)
            tracker.Threshold =
                geometry::ClampToInt(static_cast<long long>(settings.EdgeAdapt) * scanRecords[0].Strength / 100);
        if (trackerIndex == 1)
            scanRecords[0].Direction = -scanRecords[0].Direction;
        edgeX = ex;
        const ReadStatus traced = TraceVerticalEdge(tracker);
        if (traced == ReadStatus::Ok) {
            phase = Phase::Hypotheses;
            return std::nullopt;
        }
        tracker.StartX = ex;
        ++trackerIndex;
        traceFailure = traced;
        return FinderStep::TraceEnded;
    }
}

}  // namespace dm::location
