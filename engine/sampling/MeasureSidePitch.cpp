#include <algorithm>

#include "../edges/CEdgeTracker.h"
#include "AccumulateSpacings.h"
#include "Sampler.h"

namespace dm::sampling {

// Pitch of one module along a timing side, in thousandths of a raster step,
// or 0. The profile runs along the side through the middle of its module row
// (depths a quarter to three quarters of the smallest module inside the outer
// edge); edges of each direction then lie one period, two modules, apart.
// Throws std::bad_alloc when the edge lists cannot grow.
int MeasureSidePitch(const CDib& image, CPoint base, const int* armX, const int* armY, int armCount,
                     const int* sideX, const int* sideY, int* profile, int count, int polarity,
                     const SamplerSettings& settings, PitchWorkspace& work)
{
    const int minModuleSize = settings.MinModuleSize;
    if (count < 1)
        return 0;
    const int a0 = std::max(1, minModuleSize / 4);
    const int a1 = std::min(std::max(1, 3 * minModuleSize / 4), armCount - 1);
    if (a1 < a0)
        return 0;
    std::fill(profile, profile + count, 0);
    for (int a = a0; a <= a1; ++a) {
        const int x0 = base.x + armX[a];
        const int y0 = base.y + armY[a];
        for (int k = 0; k < count; ++k)
            profile[k] += image.ReadPixel(x0 + sideX[k], y0 + sideY[k]);
    }
    const int depths = a1 - a0 + 1;
    for (int k = 0; k < count; ++k)
        profile[k] /= depths;

    // Edges of each direction, in increasing position.
    std::vector<EdgeRecord>* edgeLists = work.Edges;
    if (edgeLists[0].size() < static_cast<size_t>(count)) {
        edgeLists[0].resize(static_cast<size_t>(count));
        edgeLists[1].resize(static_cast<size_t>(count));
    }
    CEdgeTracker tracker;
    tracker.Image = &image;
    tracker.Threshold = settings.Contrast;
    tracker.HalfWindow = settings.EdgeWindow;
    tracker.StopAt = 0;
    tracker.Capacity = count;
    int found[2];
    for (int list = 0; list < 2; ++list) {
        tracker.Mode = list == 0 ? polarity : -polarity;
        tracker.Records = edgeLists[list].data();
        found[list] = std::max(0, tracker.ScanProfile(profile, count));
    }

    // First estimate from the spacings between the median and the 90th
    // percentile: short spurious spacings and long gaps stay out of it.
    const int bins = 2 * settings.MaxModuleSize;
    if (bins < 1)
        return 0;
    work.Histogram.assign(static_cast<size_t>(bins), 0);
    long long total = 0;
    for (int list = 0; list < 2; ++list)
        for (int k = 0; k + 1 < found[list]; ++k) {
            const int d = edgeLists[list][k + 1].Position - edgeLists[list][k].Position;
            if (d >= 0 && d < bins) {
                ++work.Histogram[static_cast<size_t>(d)];
                ++total;
            }
        }
    const long long lo = 5 * total / 10;
    const long long hi = 9 * total / 10;
    long long running = 0, weighted = 0, counted = 0;
    for (int d = 0; d < bins; ++d) {
        const long long n = work.Histogram[static_cast<size_t>(d)];
        running += n;
        if (running >= lo) {
            weighted += n * d;
            counted += n;
        }
        if (running >= hi)
            break;
    }
    if (counted == 0)
        return 0;
    const long long estimate = 1000 * weighted / counted;
    if (estimate == 0)
        return 0;

    long long sum = 0, spans = 0;
    AccumulateSpacings(edgeLists[0].data(), found[0], estimate, sum, spans);
    AccumulateSpacings(edgeLists[1].data(), found[1], estimate, sum, spans);
    if (spans == 0)
        return 0;
    const long long pitch = sum / spans / 2;
    return pitch > 0x7fffffff ? 0x7fffffff : static_cast<int>(pitch);
}

}  // namespace dm::sampling
