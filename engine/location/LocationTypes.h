// Values that the finder's steps hand to each other.
#pragma once

#include <climits>
#include <cmath>

#include "../interface/DMTypes.h"

// A fitted straight line: y = Intercept + Slope * x (Orientation 0) or
// x = Intercept + Slope * y (Orientation 1); -1 when nothing was fitted.
struct FittedLine {
    double Intercept = 0.0;
    double Slope = 0.0;
    int Orientation = -1;
};

// A traced side of the symbol: its line, its fitted end points A and B and
// the rounded distance between them.
struct FittedSide : FittedLine {
    int Length = 0;
    CPoint A = {0, 0};
    CPoint B = {0, 0};
};

// The corners and polarity of one candidate handed to sampling.
struct LocatedCandidate {
    CPoint Corners[4];
    int Polarity;
};

// floor(v + 0.5) as an int. A fit can be degenerate (a slope of huge
// magnitude, or not a number); such a value has no pixel and answers false.
inline bool RoundToInt(double v, int& out)
{
    const double r = std::floor(v + 0.5);
    if (!(r >= static_cast<double>(INT_MIN) && r <= static_cast<double>(INT_MAX)))
        return false;
    out = static_cast<int>(r);
    return true;
}
