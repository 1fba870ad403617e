#include <climits>

#include "../interface/CcDMRead.h"
#include "../interface/StatusCodes.h"

namespace {

int Saturate(long long v)
{
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

}  // namespace

// Completes a candidate from the first solid edge F (x = i0 + s0 y, ends in
// Corners 0 and 1). The rest of the symbol may lie on either side of F, with
// the L's vertex at either end: four hypotheses. Each traces the L's other
// leg, then the side parallel to the leg and the side parallel to F, and
// hands the four intersections to sampling. The probes cross the sides from
// inside the symbol outwards, so they look for the opposite polarity of F's
// edge while the symbol lies on the side the first edge implies, and for
// F's own polarity on the other side.
int CcDMRead::FindOtherEdges(const CEdgeTracker& edgeProbe, double intercept, double slope)
{
    CEdgeTracker& probe = SideTemplate;
    probe.CopySettings(edgeProbe);
    probe.Records = SideRecords;
    probe.Capacity = 10;
    probe.StopAt = 1;
    probe.Mode = edgeProbe.Mode == -1 ? 1 : -1;

    const CPoint c0 = Code->Corners[0];
    const CPoint c1 = Code->Corners[1];
    const long long vx = static_cast<long long>(c0.x) - c1.x;
    const long long vy = static_cast<long long>(c0.y) - c1.y;
    const FittedLine first = {intercept, slope, 1};
    const int minModule = Code->MinModuleSize;
    const int minLength = 7 * minModule;
    const int shortest = 3 * minModule;
    const int step = Code->TrackStep;
    int result = dm::kNoCodeFound;
    // Probe vectors of F: half a module across it and one probe unit along it.
    int ax = 0, ay = 0, px = 0, py = 0;
    ProbeVectors(slope, ax, ay, px, py);

    for (int hypothesis = 1; hypothesis <= 4; ++hypothesis) {
        if (CheckTimeout() || result == dm::kNoErrors)
            break;
        if (hypothesis == 3)
            probe.Mode = -probe.Mode;
        const int sigma = hypothesis <= 2 ? 1 : -1;
        const bool vertexIsC1 = hypothesis == 1 || hypothesis == 3;
        const int tau = vertexIsC1 ? -1 : 1;
        const CPoint vertex = vertexIsC1 ? c1 : c0;
        const CPoint other = vertexIsC1 ? c0 : c1;

        FittedSide leg;
        if (TraceSide(vertex.x, vertex.y, Saturate(sigma * 9 * vy), Saturate(-sigma * 9 * vx), sigma * ax,
                      -sigma * ay, tau * px, tau * py, probe, step, minLength, Code->MaxGap, Code->MaxSlope, 80,
                      leg) <= shortest)
            continue;

        FittedSide second;
        const int secondLength =
            TraceSide(other.x, other.y, Saturate(static_cast<long long>(leg.B.x) - leg.A.x),
                      Saturate(static_cast<long long>(leg.B.y) - leg.A.y), sigma * ax, -sigma * ay, -tau * px,
                      -tau * py, probe, step, minLength, leg.Length, Code->MaxSlope, 40, second);
        int ax2 = 0, ay2 = 0, px2 = 0, py2 = 0;
        ProbeVectors(leg.Slope, ax2, ay2, px2, py2);
        if (secondLength <= shortest)
            continue;

        FittedSide third;
        if (TraceSide(leg.B.x, leg.B.y, Saturate(static_cast<long long>(other.x) - vertex.x),
                      Saturate(static_cast<long long>(other.y) - vertex.y), tau * ay2, -tau * ax2, sigma * py2,
                      sigma * px2, probe, step, minLength, second.Length, Code->MaxSlope, 40, third) <= shortest)
            continue;

        // Corners 0 and 2 swap roles with the hypothesis so that the turn
        // from corner 0 over the vertex to corner 2 keeps one sense.
        const bool direct = hypothesis == 1 || hypothesis == 4;
        CPoint* corners = Code->Corners;
        const int vertexInside = IntersectLines(leg, first, corners[1]);
        const int oppositeInside = IntersectLines(second, third, corners[3]);
        const int firstEndInside = IntersectLines(second, first, corners[direct ? 0 : 2]);
        const int legEndInside = IntersectLines(leg, third, corners[direct ? 2 : 0]);
        if (!(vertexInside && oppositeInside && firstEndInside && legEndInside))
            continue;

        Code->Polarity = probe.Mode;
        Code->RaiseProgress(dm::kOtherEdgesFound);
        if (CandidateLog) {
            LocatedCandidate candidate;
            for (int i = 0; i < 4; ++i)
                candidate.Corners[i] = corners[i];
            candidate.Polarity = Code->Polarity;
            CandidateLog->push_back(candidate);
        }
        result = SampleAndDecode();
        // A caller who asked for more effort gets a second, slower look at
        // a candidate the regular steps rejected.
        if (result != dm::kNoErrors && Code->Effort >= 1)
            result = ResampleCandidate(result);
    }
    return result;
}
