#include <cmath>
#include <new>

#include "../edges/RasterLine.h"
#include "SymbolFinder.h"

namespace dm::location {

namespace {

// Transitions of one grey profile, cut with some hysteresis at the middle
// of its range: a level must pass a sixth of the range beyond the middle to
// count as the other colour, so that noise near the cut makes no module.
struct Transitions {
    int Count = 0;
    int First = -1;
    int Last = -1;
};

Transitions CountTransitions(const int* profile, int count, int contrast)
{
    int lo = 255;
    int hi = 0;
    for (int i = 0; i < count; ++i) {
        lo = profile[i] < lo ? profile[i] : lo;
        hi = profile[i] > hi ? profile[i] : hi;
    }
    Transitions t;
    if (hi - lo < contrast)
        return t;
    const int band = (hi - lo) / 6;
    const int middle = (lo + hi) / 2;
    bool dark = profile[0] < middle;
    for (int i = 1; i < count; ++i) {
        if (dark ? profile[i] > middle + band : profile[i] < middle - band) {
            dark = !dark;
            if (t.First < 0)
                t.First = i;
            t.Last = i;
            ++t.Count;
        }
    }
    return t;
}

}  // namespace

// The module size a traced timing side shows. The fitted line of a timing
// side lies somewhere between its outer edge and a module inside (where the
// probes found edges beside its light modules), so grey levels are taken
// along lines parallel to it from half a smallest module outside to one
// inside; the timing row is the line with the most transitions, and the
// module the distance from its first to its last transition over the
// modules between them. 0 when no line shows contrast and three modules
// between transitions. Throws std::bad_alloc.
double SymbolFinder::MeasureTimingModule(const FittedSide& side, int qx, int qy)
{
    const double reach = std::hypot(static_cast<double>(qx), static_cast<double>(qy));
    if (side.Length <= 0 || reach == 0)
        return 0;
    const int count = edges::RasterLine(side.B.x - side.A.x, side.B.y - side.A.y, pathX, pathY);
    if (count == 0)
        throw std::bad_alloc();
    if (count < 2)
        return 0;
    if (profile.size() < static_cast<std::size_t>(count))
        profile.resize(static_cast<std::size_t>(count));
    const int minModule = settings.MinModuleSize;
    const int stride = minModule / 4 > 1 ? minModule / 4 : 1;
    Transitions best;
    for (int inward = -(minModule / 2); inward < minModule; inward += stride) {
        // The probe vector points outward across the side.
        const int ox = static_cast<int>(std::lround(-qx * inward / reach));
        const int oy = static_cast<int>(std::lround(-qy * inward / reach));
        bool inside = true;
        for (int i = 0; i < count && inside; ++i) {
            const int v = image->ReadPixel(side.A.x + ox + pathX[static_cast<std::size_t>(i)],
                                           side.A.y + oy + pathY[static_cast<std::size_t>(i)]);
            inside = v >= 0;
            profile[static_cast<std::size_t>(i)] = v;
        }
        if (!inside)
            continue;
        const Transitions t = CountTransitions(profile.data(), count, settings.Contrast);
        if (t.Count > best.Count)
            best = t;
    }
    if (best.Count < 4)
        return 0;
    const double pixelsPerStep = static_cast<double>(side.Length) / (count - 1);
    return (best.Last - best.First) * pixelsPerStep / (best.Count - 1);
}

}  // namespace dm::location
