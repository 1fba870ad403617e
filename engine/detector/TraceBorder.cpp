#include "TraceBorder.h"

#include <array>
#include <cstddef>

namespace dorvane::detector {

namespace {

// The eight neighbours, turning counterclockwise from east (y grows upward).
constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};

// Direction index of a step (dx, dy) in -1..1.
constexpr int DirectionOf(int dx, int dy)
{
    for (int d = 0; d < 8; ++d)
        if (kDx[d] == dx && kDy[d] == dy)
            return d;
    return -1;
}

// After a step in direction d, where the next turn starts: the neighbour
// checked just before the ink one is ground, seen from the new pixel.
constexpr std::array<int, 8> kNextBack = [] {
    std::array<int, 8> next{};
    for (int d = 0; d < 8; ++d) {
        const int before = (d + 7) & 7;
        next[static_cast<size_t>(d)] = DirectionOf(kDx[before] - kDx[d], kDy[before] - kDy[d]);
    }
    return next;
}();

}  // namespace

bool TraceBorder(PreparedImage& image, int x, int y, bool darkInk, int maxPoints, std::vector<PixelPoint>& border)
{
    border.clear();
    const std::uint8_t mark = darkInk ? kTracedDark : kTracedLight;
    // The picture's fields in locals: stores into the marks (bytes) would
    // otherwise make the compiler read them again at every step.
    const int width = image.width, height = image.height;
    const std::uint8_t* const base = image.base;
    const std::ptrdiff_t pitch = image.pitch;
    const std::int16_t* const thresholds = image.threshold.data();
    const int blocksAcross = image.blocksAcross;
    std::uint8_t* const marks = image.marks.data();
    std::ptrdiff_t offset[8];
    for (int d = 0; d < 8; ++d)
        offset[d] = kDx[d] + kDy[d] * pitch;
    auto threshold = [&](int px, int py) {
        return thresholds[static_cast<size_t>(py >> kBlockShift) * blocksAcross + (px >> kBlockShift)];
    };

    int back = 4;  // the ground pixel we start from lies to the west
    int firstMove = -1;
    const int startX = x, startY = y;
    // A border too long to keep is still followed to its end and marked, so
    // that no later scan row starts on it again: every border pixel is
    // followed once per read. The step bound only guards against a fault.
    bool kept = true;
    const long long maxSteps = 8LL * width * height + 8;
    for (long long step = 0;; ++step) {
        if (step > maxSteps)
            return false;
        if (kept && static_cast<int>(border.size()) >= maxPoints)
            kept = false;
        if (kept)
            border.push_back({x, y});
        marks[static_cast<size_t>(y) * width + x] |= mark;
        // Turn around the pixel from the ground neighbour until ink. Away
        // from the picture's edge no bounds are checked, and inside a block
        // all neighbours share its threshold.
        auto turn = [back](auto&& inkTowards) {
            for (int k = 1; k < 8; ++k) {
                const int d = (back + k) & 7;
                if (inkTowards(d))
                    return d;
            }
            return -1;
        };
        int found = -1;
        if (static_cast<unsigned>(x - 1) < static_cast<unsigned>(width - 2) &&
            static_cast<unsigned>(y - 1) < static_cast<unsigned>(height - 2)) {
            const std::uint8_t* p = base + y * pitch + x;
            if (((x + 1) & (kBlock - 1)) > 1 && ((y + 1) & (kBlock - 1)) > 1) {
                const int t = threshold(x, y);
                found = turn([&](int d) { return (p[offset[d]] < t) == darkInk; });
            } else {
                found = turn([&](int d) { return (p[offset[d]] < threshold(x + kDx[d], y + kDy[d])) == darkInk; });
            }
        } else {
            found = turn([&](int d) { return IsInk(image, x + kDx[d], y + kDy[d], darkInk); });
        }
        if (found < 0)
            return kept;  // a lone pixel
        if (x == startX && y == startY) {
            if (firstMove == found && step > 0) {
                if (kept)
                    border.pop_back();
                return kept;
            }
            if (firstMove < 0)
                firstMove = found;
        }
        back = kNextBack[static_cast<size_t>(found)];
        x += kDx[found];
        y += kDy[found];
    }
}

}  // namespace dorvane::detector
