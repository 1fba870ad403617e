// Least-squares straight lines through edge points: b = intercept + slope * a
// for a chosen independent coordinate a.
#pragma once

// Points whose a is this value are left out of a fit.
constexpr int kSkipPoint = -9999;

// Fits b on a over the first n points. Answers 0, or -1 with both outputs
// 0.0 when no line can be fitted: no usable point, or all usable points share
// one value of a (the slope would be infinite or undefined).
int FitLine(const int* a, const int* b, int n, double& intercept, double& slope);

// Root-mean-square distance along b of all n points (none skipped) from the
// line; 0.0 when there is no point.
double LineResidual(const int* a, const int* b, int n, double intercept, double slope);
