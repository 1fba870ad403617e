#include "DoubleImage.h"

#include <cstdlib>



namespace dorvane {

DibImage DoubleImage(const DibImage& source)
{
    DibImage target;
    if (source.IsEmpty() || source.bitsPerPixel < 8)
        return target;
    // A loaded picture may be enlarged once; repeated enlargements stop at that size.
    const long long targetPixels = 4LL * source.width * source.height;
    if (targetPixels > 4 * kMaxImagePixels)
        return target;
    if (!target.Create(2 * source.width, 2 * source.height, source.bitsPerPixel))
        return target;
    target.colourTable = source.colourTable;
    target.hasAlpha = source.hasAlpha;

    const int bytes = (source.bitsPerPixel + 7) / 8;
    for (int y = 0; y < source.height; ++y) {
        // The last row and column have no neighbour beyond them: they stand
        // in for it, so the enlargement's edge repeats the picture's edge
        // (the interior is unchanged by this).
        const std::uint8_t* row = source.Row(y);
        const std::uint8_t* below = source.Row(y + 1 < source.height ? y + 1 : y);
        std::uint8_t* out = target.Row(2 * y);
        std::uint8_t* outBelow = target.Row(2 * y + 1);
        for (int x = 0; x < source.width; ++x) {
            const int right = x + 1 < source.width ? x + 1 : x;
            for (int k = 0; k < bytes; ++k) {
                const int a = row[x * bytes + k];
                const int r = row[right * bytes + k];
                const int d = below[x * bytes + k];
                const int e = below[right * bytes + k];
                out[2 * x * bytes + k] = static_cast<std::uint8_t>(a);
                out[(2 * x + 1) * bytes + k] = static_cast<std::uint8_t>((a + r) / 2);
                outBelow[2 * x * bytes + k] = static_cast<std::uint8_t>((a + d) / 2);
                outBelow[(2 * x + 1) * bytes + k] =
                    static_cast<std::uint8_t>(std::abs(a - e) < std::abs(r - d) ? (a + e) / 2 : (r + d) / 2);
            }
        }
    }
    return target;
}

}  // namespace dorvane
