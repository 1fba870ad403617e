// The pixel count of a region, for budgets counted in pixels.
#pragma once

#include <algorithm>

#include "../interface/DMTypes.h"

namespace dm {

// The pixel count of a region (0 when it is empty).
inline long long PixelsIn(const CRect& r)
{
    return static_cast<long long>(std::max(0, r.right - r.left)) * static_cast<long long>(std::max(0, r.bottom - r.top));
}

}  // namespace dm
