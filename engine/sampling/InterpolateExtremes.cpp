#include "InterpolateExtremes.h"

#include "../interface/C2DArray.h"

namespace dm::sampling {

namespace {

// Value of the line through anchors a and b at x (any x, not only between).
inline int OnLine(const C2DArray& g, int row, int a, int b, int x)
{
    const int ga = g.GetAt(a, row);
    const int gb = g.GetAt(b, row);
    return ga + ((x - a) * (gb - ga)) / (b - a);
}

// Stores v, averaged with an earlier pass's nonzero value, clamped to a byte.
inline void Merge(C2DArray& g, int x, int row, int v)
{
    const int current = g.GetAt(x, row);
    if (current != 0)
        v = (current + v) / 2;
    if (v < 0)
        v = 0;
    else if (v > 255)
        v = 255;
    g.SetAt(x, row, static_cast<unsigned char>(v));
}

}  // namespace

void InterpolateExtremes(C2DArray& minimum, C2DArray& maximum, const C2DArray& range)
{
    unsigned char low, high;
    const int t = range.GetLevels(10, 90, low, high);
    const CSize size = range.GetSize();
    for (int row = 0; row < size.cy; ++row) {
        int previous = -1;  // anchor before `last`
        int last = -1;      // latest anchor of the row
        for (int x = 0; x < size.cx; ++x) {
            if (range.GetAt(x, row) <= t)
                continue;
            if (last >= 0) {
                for (int i = last + 1; i < x; ++i) {
                    Merge(minimum, i, row, OnLine(minimum, row, last, x, i));
                    Merge(maximum, i, row, OnLine(maximum, row, last, x, i));
                }
            }
            previous = last;
            last = x;
        }
        if (last < 0)
            continue;  // no anchor: the row stays as it is
        // Past the last anchor the last segment's line continues; a lone
        // anchor hands on its own value.
        for (int i = last + 1; i < size.cx; ++i) {
            if (previous >= 0) {
                Merge(minimum, i, row, OnLine(minimum, row, previous, last, i));
                Merge(maximum, i, row, OnLine(maximum, row, previous, last, i));
            } else {
                Merge(minimum, i, row, minimum.GetAt(last, row));
                Merge(maximum, i, row, maximum.GetAt(last, row));
            }
        }
    }
}

}  // namespace dm::sampling
