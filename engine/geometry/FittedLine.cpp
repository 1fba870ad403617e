/*
 * Intersects fitted lines and clips vectors to rectangles. CrossLines turns the two orientations
 * into one linear equation for a shared coordinate, solves it, then evaluates one line at the
 * rounded result. ClipToRect cuts first against the left and right borders, then against top and
 * bottom, each cut fixing one component at the border and scaling the other.
 */
#include "FittedLine.h"

#include "Point.h"

namespace dm::geometry {

bool CrossLines(const FittedLine& line1, const FittedLine& line2, CPoint& point)
{
    const double i1 = line1.Intercept, s1 = line1.Slope;
    const double i2 = line2.Intercept, s2 = line2.Slope;
    const int o1 = line1.Orientation, o2 = line2.Orientation;
    double numerator;
    double denominator;
    double secondSlope;
    double secondIntercept;
    bool firstIsX;
    // Example y = 1 + 0.5x and y = 4 - x: numerator -3, denominator -1.5, so x = 2, then y = 2 *
    // 0.5 + 1 = 2.
    if (o1 == 0 && o2 == 0) {
        numerator = i1 - i2;
        denominator = s2 - s1;
        secondSlope = s1;
        secondIntercept = i1;
        firstIsX = true;
    } else if (o1 == 0 && o2 == 1) {
        numerator = i1 + s1 * i2;
        denominator = 1.0 - s1 * s2;
        secondSlope = s2;
        secondIntercept = i2;
        firstIsX = false;
    } else if (o1 == 1 && o2 == 1) {
        numerator = i1 - i2;
        denominator = s2 - s1;
        secondSlope = s1;
        secondIntercept = i1;
        firstIsX = false;
    } else if (o1 == 1 && o2 == 0) {
        numerator = i2 + s2 * i1;
        denominator = 1.0 - s2 * s1;
        secondSlope = s1;
        secondIntercept = i1;
        firstIsX = false;
    } else {
        return false;
    }
    if (denominator == 0.0)
        return false;
    int first = 0;
    int second = 0;
    if (!RoundToInt(numerator / denominator, first) || !RoundToInt(first * secondSlope + secondIntercept, second))
        return false;
    point.x = firstIsX ? first : second;
    point.y = firstIsX ? second : first;
    return true;
}

// The ratios use the vector as given; products are 64-bit since a vector may
// be several times the rectangle's size.
int ClipToRect(int x, int y, int dx, int dy, const CRect& rect, int& ox, int& oy)
{
    ox = dx;
    oy = dy;
    if (x < rect.left || x > rect.right || y < rect.top || y > rect.bottom)
        return -1;
    long long cx = dx;
    long long cy = dy;
    int flags = 0;
    // From an inside start an end beyond a border implies a nonzero
    // component towards it; the tests against zero only guard the division.
    if (x + cx > rect.right) {
        cx = static_cast<long long>(rect.right) - x;
        cy = dx != 0 ? cx * dy / dx : 0;
        flags |= 1;
    }
    // Division truncates: from (0, 0) in a 0..10 rectangle, (20, 10) becomes (10, 5) with flag 1,
    // and a later y cut can shorten it again.
    if (x + cx < rect.left) {
        cx = static_cast<long long>(rect.left) - x;
        cy = dx != 0 ? cx * dy / dx : 0;
        flags |= 1;
    }
    if (y + cy > rect.bottom) {
        cy = static_cast<long long>(rect.bottom) - y;
        cx = dy != 0 ? cy * dx / dy : 0;
        flags |= 2;
    }
    if (y + cy < rect.top) {
        cy = static_cast<long long>(rect.top) - y;
        cx = dy != 0 ? cy * dx / dy : 0;
        flags |= 2;
    }
    ox = static_cast<int>(cx);
    oy = static_cast<int>(cy);
    return flags;
}

}  // namespace dm::geometry
