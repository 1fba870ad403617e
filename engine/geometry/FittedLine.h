// A straight line as a fit through edge points leaves it, and the crossing
// of two such lines.
#pragma once

#include "../interface/DMTypes.h"

namespace dm::geometry {

// y = Intercept + Slope * x (Orientation 0) or x = Intercept + Slope * y
// (Orientation 1); -1 when nothing was fitted.
struct FittedLine {
    double Intercept = 0.0;
    double Slope = 0.0;
    int Orientation = -1;
};

// The crossing of two fitted lines, rounded to a pixel: the first coordinate
// is made whole before the second is computed from it. Parallel lines,
// unfitted lines and crossings beyond the int range have no point: false,
// and `point` is left as it was.
bool CrossLines(const FittedLine& line1, const FittedLine& line2, CPoint& point);

// Shortens (dx, dy) from (x, y) so that its end stays inside `rect` (borders
// included), keeping its direction as closely as integers allow. Answers -1
// when (x, y) itself is outside (the vector is then left whole), else a bit
// set: 1 when a left or right border cut it, 2 for a top or bottom border.
int ClipToRect(int x, int y, int dx, int dy, const CRect& rect, int& ox, int& oy);

}  // namespace dm::geometry
