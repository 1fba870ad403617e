#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "../edges/RasterLine.h"
#include "../interface/CcDMRead.h"
#include "../interface/StatusCodes.h"

// Pitch in thousandths of a pixel along the timing side from `base` to
// `timingEnd`, measured next to the arm from `base` to `vertex`; 0 when the
// side shows no usable timing pattern. Throws std::bad_alloc.
int CcDMRead::MeasureTimingSide(CPoint base, CPoint vertex, CPoint timingEnd)
{
    const int armCount = RasterLine(vertex.x - base.x, vertex.y - base.y, PitchArmX, PitchArmY);
    const int dx = timingEnd.x - base.x;
    const int dy = timingEnd.y - base.y;
    const int count = RasterLine(dx, dy, PitchSideX, PitchSideY);
    if (armCount < 1 || count < 1)
        throw std::bad_alloc();  // the raster could not get its storage
    if (PitchProfile.size() < static_cast<size_t>(count))
        PitchProfile.resize(static_cast<size_t>(count));
    const int r = MeasureSidePitch(base, PitchArmX.data(), PitchArmY.data(), armCount, PitchSideX.data(),
                                   PitchSideY.data(), PitchProfile.data(), Code->MinModuleSize, count);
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
int CcDMRead::MeasureModulePitch()
{
    CcDMCode& code = *Code;
    const CPoint* c = code.Corners;
    int cx = 0, cy = 0;
    try {
        if (!CheckTimeout())
            cx = MeasureTimingSide(c[0], c[1], c[3]);
        if (!CheckTimeout())
            cy = MeasureTimingSide(c[2], c[1], c[3]);
    } catch (const std::bad_alloc&) {
        code.Error = dm::kOutOfMemory;
        return dm::kOutOfMemory;
    }
    code.ModuleSize = {cx, cy};
    if (CheckTimeout())
        return dm::kTimedOut;

    const long long x = cx, y = cy;
    if (x > 0 && y > 0 && x / 1000 < code.MaxModuleSize && y / 1000 < code.MaxModuleSize &&
        x * 100 / y < code.MaxPitchRatio && y * 100 / x < code.MaxPitchRatio) {
        code.RaiseProgress(dm::kPitchFound);
        return dm::kNoErrors;
    }
    code.Error = dm::kModuleSizeError;
    return dm::kModuleSizeError;
}
