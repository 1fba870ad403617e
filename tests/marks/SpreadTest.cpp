// The spread along a line (a one-dimensional min or max filter): the fast
// way must give, pixel for pixel, the extreme of the segment's points taken
// one by one with the picture's edge repeated, for every direction the
// closings use, short and long segments, and pictures narrower or lower than
// the segment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "marks/Spread.h"

namespace mk = dorvane::marks;

namespace {

std::vector<std::uint8_t> SpreadPointByPoint(const std::vector<std::uint8_t>& pixels, int width, int rows, int dx,
                                             int dy, int half, bool takeMin)
{
    std::vector<std::uint8_t> out(pixels.size());
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
            int best = takeMin ? 255 : 0;
            for (int t = -half; t <= half; ++t) {
                const int v = pixels[static_cast<size_t>(std::clamp(y + t * dy, 0, rows - 1)) * width +
                                     static_cast<size_t>(std::clamp(x + t * dx, 0, width - 1))];
                best = takeMin ? std::min(best, v) : std::max(best, v);
            }
            out[static_cast<size_t>(y) * width + x] = static_cast<std::uint8_t>(best);
        }
    return out;
}

TEST(Spread, AlongEveryDirectionMatchesThePointByPointExtreme)
{
    struct Step {
        int dx, dy;
    };
    const Step steps[] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}, {2, 1}, {-2, 1}, {1, 2}, {-1, 2}, {4, 1}, {-4, 3}, {3, 4}};
    struct Size {
        int width, rows;
    };
    const Size sizes[] = {{1, 1}, {1, 9}, {9, 1}, {5, 3}, {37, 23}, {70, 41}};
    std::mt19937 random(7);
    std::vector<std::uint8_t> scratch;
    for (const Size& size : sizes) {
        std::vector<std::uint8_t> pixels(static_cast<size_t>(size.width) * size.rows);
        for (std::uint8_t& p : pixels)
            p = static_cast<std::uint8_t>(random() % 256);
        for (const Step& step : steps)
            for (int half = 0; half <= 9; ++half)
                for (const bool takeMin : {true, false}) {
                    std::vector<std::uint8_t> fast = pixels;
                    if (takeMin)
                        mk::SpreadAlong<true>(fast.data(), size.width, size.rows, step.dx, step.dy, half, scratch);
                    else
                        mk::SpreadAlong<false>(fast.data(), size.width, size.rows, step.dx, step.dy, half, scratch);
                    ASSERT_EQ(fast, SpreadPointByPoint(pixels, size.width, size.rows, step.dx, step.dy, half, takeMin))
                        << size.width << " x " << size.rows << ", step (" << step.dx << ", " << step.dy << "), half "
                        << half << (takeMin ? ", min" : ", max");
                }
    }
}

}  // namespace
