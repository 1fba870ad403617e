/*
 * Fits straight lines through edge points: ordinary least squares of b on a built from running
 * sums, the scatter along b about such a line, and an orthogonal fit from the centroid and main
 * axis of the kept points.
 */
#include "LineFit.h"

#include <cmath>

namespace dm::edges {

int FitLine(const int* a, const int* b, int n, double& intercept, double& slope)
{
    intercept = 0.0;
    slope = 0.0;
    if (!a || !b)
        return -1;
    double k = 0.0, sa = 0.0, sb = 0.0, sab = 0.0, saa = 0.0;
    for (int i = 0; i < n; ++i) {
        if (a[i] == kSkipPoint)
            continue;
        const double av = a[i];
        const double bv = b[i];
        k += 1.0;
        sa += av;
        sb += bv;
        sab += av * bv;
        saa += av * av;
    }
    if (k == 0.0)
        return -1;
    // This is k times the variance of a, so it is zero when every used point shares one a. Example
    // a = 0, 1, 2 with b = 1, 3, 5: the denominator is 2, the slope 2 and the intercept 1.
    const double denominator = saa - sa * sa / k;
    if (denominator == 0.0)
        return -1;
    const double s = (sab - sa * sb / k) / denominator;
    const double i0 = (sb - s * sa) / k;
    // Sums that overflow the double range leave non-finite values, which count as no fit.
    if (!std::isfinite(s) || !std::isfinite(i0))
        return -1;
    slope = s;
    intercept = i0;
    return 0;
}

double LineResidual(const int* a, const int* b, int n, double intercept, double slope)
{
    if (!a || !b || n < 1)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double r = b[i] - intercept - slope * a[i];
        sum += r * r;
    }
    return std::sqrt(sum / n);
}

bool FitOrthogonalLine(const geometry::PointD* pts, const bool* keep, int n, geometry::PointD& centre,
                       geometry::PointD& direction)
{
    double sx = 0, sy = 0;
    int m = 0;
    for (int i = 0; i < n; ++i)
        if (keep[i]) {
            sx += pts[i].x;
            sy += pts[i].y;
            ++m;
        }
    if (m < 2)
        return false;
    centre = {sx / m, sy / m};
    double xx = 0, xy = 0, yy = 0;
    for (int i = 0; i < n; ++i)
        if (keep[i]) {
            const double dx = pts[i].x - centre.x, dy = pts[i].y - centre.y;
            xx += dx * dx;
            xy += dx * dy;
            yy += dy * dy;
        }
    // Half the covariance angle points along the widest spread; points on y = x give pi/4, and
    // coincident points give angle 0 and direction (1, 0).
    const double angle = 0.5 * std::atan2(2 * xy, xx - yy);
    direction = {std::cos(angle), std::sin(angle)};
    return true;
}

}  // namespace dm::edges
