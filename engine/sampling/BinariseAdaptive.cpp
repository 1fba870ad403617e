#include "InterpolateExtremes.h"
#include "Sampler.h"

namespace dm::sampling {

// A threshold per module, midway between the local minimum and maximum of its
// 2 x 2 neighbourhood. Where that neighbourhood has no contrast the extremes
// are interpolated from the nearest cells that have it, first along the rows,
// then along the columns, so uneven lighting does not flip whole areas.
bool BinariseAdaptive(const C2DArray& source, int polarity, AdaptiveWorkspace& work, C2DArray& modules)
{
    const CSize size = source.GetSize();
    const int w = size.cx;
    const int h = size.cy;
    work.Max.Resize(w, h);
    work.Min.Resize(w, h);
    work.Range.Resize(w, h);
    if (w < 2 || h < 2)
        return false;  // no 2 x 2 neighbourhood exists

    C2DArray& hi = work.Max;
    C2DArray& lo = work.Min;
    C2DArray& range = work.Range;
    for (int y = 0; y < h; ++y) {
        const int y2 = y + 1 < h ? y + 1 : h - 2;
        for (int x = 0; x < w; ++x) {
            const int x2 = x + 1 < w ? x + 1 : w - 2;
            int a = source.GetAt(x, y), b = source.GetAt(x2, y), c = source.GetAt(x, y2), d = source.GetAt(x2, y2);
            int mx = a, mn = a;
            for (int v : {b, c, d}) {
                if (v > mx)
                    mx = v;
                if (v < mn)
                    mn = v;
            }
            hi.SetAt(x, y, static_cast<unsigned char>(mx));
            lo.SetAt(x, y, static_cast<unsigned char>(mn));
            range.SetAt(x, y, static_cast<unsigned char>(mx - mn));
        }
    }

    unsigned char low, high;
    const int t = range.GetLevels(10, 90, low, high);
    // No usable local contrast: 0 marks the extremes as empty.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (range.GetAt(x, y) <= t) {
                lo.SetAt(x, y, 0);
                hi.SetAt(x, y, 0);
            }

    InterpolateExtremes(lo, hi, range);
    lo.Transpose();
    hi.Transpose();
    range.Transpose();
    InterpolateExtremes(lo, hi, range);
    lo.Transpose();
    hi.Transpose();
    range.Transpose();

    const unsigned char bright = polarity == 1 ? 1 : 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int threshold = (hi.GetAt(x, y) + lo.GetAt(x, y)) / 2;
            modules.SetAt(x, y, source.GetAt(x, y) > threshold ? bright : static_cast<unsigned char>(1 - bright));
        }
    return true;
}

}  // namespace dm::sampling
