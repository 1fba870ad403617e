#include "Sampler.h"

namespace dm::sampling {

// One threshold for the whole grid, midway between its darkest and brightest
// tenth. A grid without contrast is refused, leaving Modules as it was.
bool BinariseGlobal(const C2DArray& source, int polarity, C2DArray& modules)
{
    unsigned char low, high;
    const int mid = source.GetLevels(10, 90, low, high);
    if (low == high)
        return false;
    const CSize size = source.GetSize();
    // Light-on-dark symbols count their bright cells as on.
    const unsigned char bright = polarity == 1 ? 1 : 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            modules.SetAt(x, y, source.GetAt(x, y) > mid ? bright : static_cast<unsigned char>(1 - bright));
    return true;
}

}  // namespace dm::sampling
