// Straight lines fitted through edge points: least squares of one
// coordinate on the other for the finder's traces, and the orthogonal
// (total least squares) fit for sub-pixel points on a symbol's side.
#pragma once

#include "../geometry/Point.h"

namespace dm::edges {

// Points whose a is this value are left out of a fit.
constexpr int kSkipPoint = -9999;

// Fits b = intercept + slope * a over the first n points. Answers 0, or -1
// with both outputs 0.0 when no line can be fitted: no usable point, or all
// usable points share one value of a (the slope would be infinite or
// undefined).
int FitLine(const int* a, const int* b, int n, double& intercept, double& slope);

// Root-mean-square distance along b of all n points (none skipped) from the
// line; 0.0 when there is no point.
double LineResidual(const int* a, const int* b, int n, double intercept, double slope);

// The line through the points i < n with keep[i] set that lies closest to
// them measured across it: its centre and unit direction. False with fewer
// than two such points.
bool FitOrthogonalLine(const geometry::PointD* points, const bool* keep, int n, geometry::PointD& centre,
                       geometry::PointD& direction);

}  // namespace dm::edges
