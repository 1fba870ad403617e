#include <climits>

#include "../geometry/Point.h"
#include "../interface/StatusCodes.h"
#include "SymbolFinder.h"

namespace dm::location {

using geometry::ClampToInt;

// The length a traced side must exceed to show `modules` modules of the
// measured module size (0: none measured), in whole pixels.
int SymbolFinder::TracedSideMinimum(int modules, double measuredModule) const
{
    return static_cast<int>(modules * RuleModule(measuredModule, settings.MinModuleSize)) - 1;
}

// Completes a candidate from the first solid edge F (x = i0 + s0 y, ends in
// corners 0 and 1). The rest of the symbol may lie on either side of F, with
// the L's vertex at either end: four hypotheses. Each traces the L's other
// leg, then the side parallel to the leg and the side parallel to F, and
// crosses the four lines into a candidate. The probes cross the sides from
// inside the symbol outwards, so they look for the opposite polarity of F's
// edge while the symbol lies on the side the first edge implies, and for
// F's own polarity on the other side. Each call resumes with the hypothesis
// after the last one that yielded.
bool SymbolFinder::TraceOtherSides(Candidate& out)
{
    CEdgeTracker& probe = sideTemplate;
    const CPoint c0 = firstEnds[0];
    const CPoint c1 = firstEnds[1];
    const long long vx = static_cast<long long>(c0.x) - c1.x;
    const long long vy = static_cast<long long>(c0.y) - c1.y;
    const int minModule = settings.MinModuleSize;
    // The classic rules: every traced side longer than seven smallest
    // modules. Measured, a side is traced from a little inside one corner to
    // wherever its edge stops showing: the L's leg must show six modules of
    // the shortest side's eight, a timing side, which may miss a module at
    // each end where its light modules meet the corner, five; the module is
    // the smallest one until the first timing side has shown its own.
    const bool measured = settings.MeasuredLengths;
    const int minLength = measured ? TracedSideMinimum(kShortestSideModules - 2, 0) : 7 * minModule;
    const int timingMinLength = measured ? TracedSideMinimum(kShortestSideModules - 3, 0) : minLength;
    const int shortest = 3 * minModule;
    const int step = settings.TrackStep;
    const long long reach = settings.LegReach;
    // Probe vectors of F: half a module across it and one probe unit along it.
    int ax = 0, ay = 0, px = 0, py = 0;
    ProbeVectors(firstSide.Slope, minModule, settings.ProbeReach, ax, ay, px, py);

    while (hypothesis <= 4) {
        const int h = hypothesis++;
        if (OutOfTime()) {
            hypothesis = 5;
            break;
        }
        if (h == 3)
            probe.Mode = -probe.Mode;
        const int sigma = h <= 2 ? 1 : -1;
        const bool vertexIsC1 = h == 1 || h == 3;
        const int tau = vertexIsC1 ? -1 : 1;
        const CPoint vertex = vertexIsC1 ? c1 : c0;
        const CPoint other = vertexIsC1 ? c0 : c1;

        FittedSide leg;
        if (TraceSide(vertex.x, vertex.y, ClampToInt(sigma * reach * vy), ClampToInt(-sigma * reach * vx), sigma * ax,
                      -sigma * ay, tau * px, tau * py, probe, step, minLength, settings.MaxGap, settings.MaxSlope, 80,
                      leg) <= shortest)
            continue;

        FittedSide second;
        const int secondLength =
            TraceSide(other.x, other.y, ClampToInt(static_cast<long long>(leg.B.x) - leg.A.x),
                      ClampToInt(static_cast<long long>(leg.B.y) - leg.A.y), sigma * ax, -sigma * ay, -tau * px,
                      -tau * py, probe, step, timingMinLength, leg.Length, settings.MaxSlope, 40, second);
        int ax2 = 0, ay2 = 0, px2 = 0, py2 = 0;
        ProbeVectors(leg.Slope, minModule, settings.ProbeReach, ax2, ay2, px2, py2);
        if (secondLength <= shortest)
            continue;
        const double module = measured ? MeasureTimingModule(second, -tau * px, -tau * py) : 0;

        FittedSide third;
        if (TraceSide(leg.B.x, leg.B.y, ClampToInt(static_cast<long long>(other.x) - vertex.x),
                      ClampToInt(static_cast<long long>(other.y) - vertex.y), tau * ay2, -tau * ax2, sigma * py2,
                      sigma * px2, probe, step, measured ? TracedSideMinimum(kShortestSideModules - 3, module) : minLength,
                      second.Length, settings.MaxSlope, 40, third) <= shortest)
            continue;

        // Corners 0 and 2 swap roles with the hypothesis so that the turn
        // from corner 0 over the vertex to corner 2 keeps one sense. A
        // crossing outside the region still moves its corner.
        const bool direct = h == 1 || h == 4;
        auto cross = [&](const geometry::FittedLine& a, const geometry::FittedLine& b, CPoint& point) {
            return geometry::CrossLines(a, b, point) && point.x >= region.left && point.x <= region.right &&
                   point.y >= region.top && point.y <= region.bottom;
        };
        const bool vertexInside = cross(leg, firstSide, corners[1]);
        const bool oppositeInside = cross(second, third, corners[3]);
        const bool firstEndInside = cross(second, firstSide, corners[direct ? 0 : 2]);
        const bool legEndInside = cross(leg, third, corners[direct ? 2 : 0]);
        if (!(vertexInside && oppositeInside && firstEndInside && legEndInside))
            continue;

        if (progress < dm::kOtherEdgesFound)
            progress = dm::kOtherEdgesFound;
        for (int i = 0; i < 4; ++i)
            out.Corners[i] = corners[i];
        out.Polarity = probe.Mode;
        out.Hypothesis = h;
        out.ModuleSize = module;
        yielded = true;
        return true;
    }
    return false;
}

}  // namespace dm::location
