// What the finder hands on: a candidate quadrilateral, and the settings it
// searches with.
#pragma once

#include "../geometry/FittedLine.h"
#include "../interface/DMTypes.h"

namespace dm::location {

// One located candidate. Corner 1 is the vertex of the L (the two solid
// sides), corner 0 the far end of the side traced first from the scan line
// or of the other leg, corner 3 the corner opposite the vertex; the turn from
// 0 over 1 to 2 keeps one sense for every hypothesis.
struct Candidate {
    CPoint Corners[4] = {};
    int Polarity = 0;    // the mode of the probes that crossed the other sides: 1 falling, -1 rising
    int Hypothesis = 0;  // 1..4: on which side of the first edge, with the vertex at which end
};

// The finder's parameters; their defaults are those of a fresh CcDMCode.
struct FinderSettings {
    int MinModuleSize = 6;
    int TrackStep = 3;
    int EdgeWindow = 3;
    int Contrast = 20;
    int EdgeAdapt = 50;
    int TrackSettle = 3;
    int ProbeReach = 6;
    int MaxSlope = 150;
    int MaxDeviation = 6;
    int MaxGap = 4;
    int Straight = 25;
    // How far the L's other leg is followed, in lengths of the first edge:
    // 9 reaches the longest ECC200 rectangle from its short side; the
    // extension sizes run to 18 times their height (8 x 144).
    int LegReach = 9;
};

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
