#include "TraceBorder.h"

namespace dorvane::detector {

namespace {

// The eight neighbours, turning counterclockwise from east (y grows upward).
constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};

// Direction index of a step (dx, dy) in -1..1.
constexpr int kDirectionOf[3][3] = {
    // dy = -1, 0, 1 for dx = -1
    {5, 4, 3},
    // dx = 0
    {6, -1, 2},
    // dx = 1
    {7, 0, 1},
};

}  // namespace

bool TraceBorder(PreparedImage& image, int x, int y, bool darkInk, int maxPoints, std::vector<PixelPoint>& border)
{
    border.clear();
    const std::uint8_t mark = darkInk ? kTracedDark : kTracedLight;
    int back = 4;  // the ground pixel we start from lies to the west
    int firstMove = -1;
    const int startX = x, startY = y;
    // A border too long to keep is still followed to its end and marked, so
    // that no later scan row starts on it again: every border pixel is
    // followed once per read. The step bound only guards against a fault.
    bool kept = true;
    const long long maxSteps = 8LL * image.width * image.height + 8;
    for (long long step = 0;; ++step) {
        if (step > maxSteps)
            return false;
        if (kept && static_cast<int>(border.size()) >= maxPoints)
            kept = false;
        if (kept)
            border.push_back({x, y});
        image.Marks(x, y) |= mark;
        // Turn around the pixel from the ground neighbour until ink.
        int found = -1;
        for (int k = 1; k < 8; ++k) {
            const int d = (back + k) & 7;
            if (IsInk(image, x + kDx[d], y + kDy[d], darkInk)) {
                found = d;
                break;
            }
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
        // The neighbour checked just before the ink one is ground; seen from
        // the next pixel it is where the next turn starts.
        const int before = (found + 7) & 7;
        const int nx = x + kDx[found], ny = y + kDy[found];
        const int bx = x + kDx[before] - nx, by = y + kDy[before] - ny;
        back = kDirectionOf[bx + 1][by + 1];
        x = nx;
        y = ny;
    }
}

}  // namespace dorvane::detector
