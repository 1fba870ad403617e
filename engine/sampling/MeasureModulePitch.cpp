#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "../edges/RasterLine.h"
#include "Sampler.h"

namespace dm::sampling {

// Pitch in thousandths of a pixel along the timing side from `base` to
// `timingEnd`, measured next to the arm from `base` to `vertex`; 0 when the
// side shows no usable timing pattern. Throws std::bad_alloc.
int MeasureTimingSide(const CDib& image, CPoint base, CPoint vertex, CPoint timingEnd, int polarity,
                      const SamplerSettings& settings, PitchWorkspace& work)
{
    const int armCount = edges::RasterLine(vertex.x - base.x, vertex.y - base.y, work.ArmX, work.ArmY);
    const int dx = timingEnd.x - base.x;
    const int dy = timingEnd.y - base.y;
    const int count = edges::RasterLine(dx, dy, work.SideX, work.SideY);
    if (armCount < 1 || count < 1)
        throw std::bad_alloc();  // the raster could not get its storage
    if (work.Profile.size() < static_cast<size_t>(count))
        work.Profile.resize(static_cast<size_t>(count));
    const int r = MeasureSidePitch(image, base, work.ArmX.data(), work.ArmY.data(), armCount, work.SideX.data(),
                                   work.SideY.data(), work.Profile.data(), count, polarity, settings, work);
    const long long steps = std::max(std::abs(dx), std::abs(dy));
    if (r <= 0 || steps == 0)
        return 0;
    // The raster takes one step per pixel of the larger coordinate difference.
    const double length = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    const long long pixels = static_cast<long long>(std::floor(length + 0.5)) * r / steps;
    return pixels > 0x7fffffff ? 0x7fffffff : static_cast<int>(pixels);
}

// Measures the module pitch along both timing sides and accepts it when it
// is below the largest module size and the two pitches are alike.
ReadStatus MeasureModulePitch(const CDib& image, const CPoint (&c)[4], int polarity, const SamplerSettings& settings,
                          const TimeLimit& limit, PitchWorkspace& work, CSize& moduleSize)
{
    int cx = 0, cy = 0;
    if (!limit.Expired())
        cx = MeasureTimingSide(image, c[0], c[1], c[3], polarity, settings, work);
    if (!limit.Expired())
        cy = MeasureTimingSide(image, c[2], c[1], c[3], polarity, settings, work);
    moduleSize = {cx, cy};
    if (limit.Expired())
        return ReadStatus::TimedOut;

    const long long x = cx, y = cy;
    if (x > 0 && y > 0 && x / 1000 < settings.MaxModuleSize && y / 1000 < settings.MaxModuleSize &&
        x * 100 / y < settings.MaxPitchRatio && y * 100 / x < settings.MaxPitchRatio)
        return ReadStatus::Ok;
    return ReadStatus::ModuleSizeError;
}

}  // namespace dm::sampling
