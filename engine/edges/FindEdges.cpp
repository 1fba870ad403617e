#include <climits>
#include <cstdlib>

#include "CEdgeTracker.h"

namespace {

int ClampToInt(long long v)
{
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

}  // namespace

// Sums and gradients are kept in 64 bits: with 8-bit pixels 32 bits would do,
// but a profile may hold any int and a half window may be large.
int CEdgeTracker::FindEdges()
{
    if (!Image || !Records || Capacity < 1 || HalfWindow < 1)
        return -1;
    const long long available = Profile ? ProfileLength : static_cast<long long>(XOffsets.size());
    if (Count > available || (!Profile && YOffsets.size() < XOffsets.size()))
        return -1;
    EdgeCount = 0;
    const int w = HalfWindow;
    const int n = Count;
    if (static_cast<long long>(w) >= static_cast<long long>(n) - w)
        return 0;

    // Partial sum: everything of S(w) except v(2w) ahead and v(w - 1) behind.
    long long sum = 0;
    int v = 0;
    for (int i = w + 1; i <= 2 * w - 1; ++i) {
        if (!Value(i, v))
            return 0;
        sum += v;
    }
    for (int i = 0; i <= w - 2; ++i) {
        if (!Value(i, v))
            return 0;
        sum -= v;
    }

    const int last = n - w - 1;
    long long best = -1;
    bool havePeak = false;
    long long prevGradient = 0;
    long long prevSum = 0;
    long long before = 0;
    long long after = 0;
    bool afterPending = false;
    int peakPosition = 0;
    int peakDirection = 0;
    int edgeNumber = 0;
    int slot = 0;

    for (int p = w; p <= last; ++p) {
        int ahead = 0;
        int behind = 0;
        const bool failed = !Value(p + w, ahead) || !Value(p - 1, behind);
        if (!failed)
            sum += static_cast<long long>(ahead) - behind;
        if (p == w)
            prevSum = sum;

        long long g;
        if (Mode == 1)
            g = -(sum / w);
        else if (Mode == -1)
            g = sum / w;
        else
            g = std::llabs(sum) / w;

        if (afterPending) {
            after = g;
            afterPending = false;
        }
        if (g > Threshold && g > best) {
            best = g;
            before = prevGradient;
            peakPosition = p;
            peakDirection = sum <= 0 ? 1 : -1;
            havePeak = true;
            after = -32768;
            afterPending = true;
        }
        prevGradient = g;

        const bool signFlip = (prevSum < 0 && sum > 0) || (prevSum > 0 && sum < 0);
        if (!failed && g > Threshold && p < last && !signFlip) {
            prevSum = sum;
        } else {
            if (havePeak) {
                ++edgeNumber;
                EdgeRecord& r = Records[slot];
                r.Ordinal = edgeNumber;
                r.Position = peakPosition;
                r.Direction = peakDirection;
                r.Strength = ClampToInt(best);
                const long long d1 = best - before;
                const long long d2 = best - after;
                const long long t = d1 + d2 != 0 ? 100 * d1 / (d1 + d2) : 0;
                r.SubPixel = static_cast<int>((t + 50) % 100);
                if (edgeNumber == StopAt) {
                    EdgeCount = 1;
                    return EdgeCount;
                }
                if (StopAt == 0) {
                    // The last slot is overwritten by every edge beyond it.
                    if (edgeNumber < Capacity) {
                        ++slot;
                        ++EdgeCount;
                    }
                } else if (StopAt < 0) {
                    EdgeCount = 1;
                }
            }
            best = -1;
            havePeak = false;
            prevSum = 0;
        }
        if (failed || p == last)
            break;

        // Move the window on: v(p - w) leaves the behind half, v(p + 1)
        // leaves the ahead half (it becomes the centre value).
        int leaving = 0;
        int centre = 0;
        if (!Value(p - w, leaving) || !Value(p + 1, centre))
            break;
        sum += static_cast<long long>(leaving) - centre;
    }
    return EdgeCount;
}
