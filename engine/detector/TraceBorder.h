// Follows the border of one region of ink pixels (dark, or light for the
// other polarity) from a pixel whose left neighbour is ground. Everything
// outside the picture counts as ground, so a region cut by the picture's
// edge gets a border along it and a symbol touching the edge keeps its shape.
#pragma once

#include <cstdint>
#include <vector>

#include "Geometry.h"
#include "PreparedImage.h"

namespace dorvane::detector {

struct PixelPoint {
    std::int32_t x;
    std::int32_t y;
};

// Appends the border pixels in order to `border` (cleared first) and marks
// them traced. A border longer than maxPoints pixels is marked to its end but
// answers false: it belongs to no symbol of the sizes looked for.
bool TraceBorder(PreparedImage& image, int x, int y, bool darkInk, int maxPoints, std::vector<PixelPoint>& border);

// Whether (x, y) is ink of the polarity, ground outside the picture.
inline bool IsInk(const PreparedImage& image, int x, int y, bool darkInk)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return false;
    return image.Dark(x, y) == darkInk;
}

// Whether the pixel holding point p is ink; ground outside the picture (and
// for coordinates that are no number).
inline bool InkAt(const PreparedImage& image, PointF p, bool darkInk)
{
    if (!(p.x >= 0 && p.y >= 0 && p.x < image.width && p.y < image.height))
        return false;
    return image.Dark(static_cast<int>(p.x), static_cast<int>(p.y)) == darkInk;
}

}  // namespace dorvane::detector
