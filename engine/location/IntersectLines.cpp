#include "../interface/CcDMRead.h"

// The crossing of two fitted lines, rounded to a pixel: the first coordinate
// is made whole before the second is computed from it. Parallel lines and
// crossings beyond the int range have no point; the point is then left as
// it was.
int CcDMRead::IntersectLines(const FittedLine& line1, const FittedLine& line2, CPoint& point) const
{
    const double i1 = line1.Intercept, s1 = line1.Slope;
    const double i2 = line2.Intercept, s2 = line2.Slope;
    const int o1 = line1.Orientation, o2 = line2.Orientation;
    double numerator;
    double denominator;
    double secondSlope;
    double secondIntercept;
    bool firstIsX;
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
        return 0;
    }
    if (denominator == 0.0)
        return 0;
    int first = 0;
    int second = 0;
    if (!RoundToInt(numerator / denominator, first) || !RoundToInt(first * secondSlope + secondIntercept, second))
        return 0;
    point.x = firstIsX ? first : second;
    point.y = firstIsX ? second : first;
    return point.x >= Roi.left && point.x <= Roi.right && point.y >= Roi.top && point.y <= Roi.bottom ? 1 : 0;
}
