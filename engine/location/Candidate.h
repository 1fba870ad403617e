// What the finder hands on: a candidate quadrilateral, and the settings it
// searches with.
#pragma once

#include "../geometry/FittedLine.h"
#include "../interface/DMTypes.h"
#include "../interface/ReaderDefaults.h"

namespace dm::location {

// One located candidate. Corner 1 is the vertex of the L (the two solid
// sides), corner 0 the far end of the side traced first from the scan line
// or of the other leg, corner 3 the corner opposite the vertex; the turn from
// 0 over 1 to 2 keeps one sense for every hypothesis.
struct Candidate {
    CPoint Corners[4] = {};
    int Polarity = 0;    // the mode of the probes that crossed the other sides: 1 falling, -1 rising
    int Hypothesis = 0;  // 1..4: on which side of the first edge, with the vertex at which end
    // The module size in pixels that the timing sides show, when the finder
    // measured one (with measured lengths only); 0 otherwise.
    double ModuleSize = 0;
};

// The finder's parameters; their defaults are those of a fresh CcDMCode.
struct FinderSettings {
    int MinModuleSize = kDefaultMinModuleSize;
    int TrackStep = 3;
    int EdgeWindow = 3;
    int Contrast = kDefaultContrast;
    int EdgeAdapt = kDefaultEdgeAdapt;
    int TrackSettle = 3;
    int ProbeReach = 6;
    int MaxSlope = 150;
    int MaxDeviation = 6;
    int MaxGap = 4;
    int Straight = kDefaultStraight;
    // How far the L's other leg is followed, in lengths of the first edge:
    // 9 reaches the longest ECC200 rectangle from its short side; the
    // extension sizes run to 18 times their height (8 x 144).
    int LegReach = 9;
    // Whether the length rules count modules of the size the symbol shows
    // (from effort 1) instead of fixed multiples of the minimum module size.
    // The fixed rules lose the thinnest symbols: 8 rows of the minimum
    // module size are a short side of 8 such modules, which a trace that
    // ends a little short of its corners or a slanted first edge measured
    // by its rows makes shorter than 7. Measured, the minimum module size is
    // a floor on the module, not on the side.
    bool MeasuredLengths = false;
    // Whether the first edge's probe follows the edge's mean slope (from
    // effort 1) instead of staying on the last point found.
    bool FollowSlope = false;
};

// The shortest side of any symbol, in modules (8 x 18 and the 8-row
// extension sizes).
constexpr int kShortestSideModules = 8;

// The module a measured length rule counts in: the measured size, with the
// minimum module size as its floor (a measurement of 0 means none).
inline double RuleModule(double measured, int minModuleSize)
{
    return measured > minModuleSize ? measured : minModuleSize;
}

// A traced side of the symbol: its line, its fitted end points A and B and
// the rounded distance between them.
struct FittedSide : geometry::FittedLine {
    int Length = 0;
    CPoint A = {0, 0};
    CPoint B = {0, 0};
};

// Probe vectors for an edge of the given slope (x over y): half a minimum
// module across it (ax, ay) and one probe reach along it (px, py).
void ProbeVectors(double slope, int minModuleSize, int probeReach, int& ax, int& ay, int& px, int& py);

}  // namespace dm::location
