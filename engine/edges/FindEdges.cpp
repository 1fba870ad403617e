#include <climits>
#include <cstdlib>
#include <new>

#include "../geometry/Point.h"
#include "CEdgeTracker.h"

namespace {

using dm::geometry::ClampToInt;

// Values read past the one a position needs, so that reading runs in bursts.
constexpr int kFetchAhead = 16;

// Reads the pixels of raster points [from, to) into values, stopping at the
// first one outside the region; answers how many were read.
template <int Depth>
int FetchRun(const CDib& image, int x0, int y0, const int* xs, const int* ys, int from, int to, int* values)
{
    for (int i = from; i < to; ++i) {
        const int value = image.ReadPixelOfDepth<Depth>(x0 + xs[i], y0 + ys[i]);
        if (value < 0)
            return i - from;
        values[i] = value;
    }
    return to - from;
}

// The same with the depth chosen once for the whole run.
int FetchPixels(const CDib& image, int x0, int y0, const int* xs, const int* ys, int from, int to, int* values)
{
    switch (image.GetBitsPerPixel()) {
    case 8:
        return FetchRun<8>(image, x0, y0, xs, ys, from, to, values);
    case 24:
        return FetchRun<24>(image, x0, y0, xs, ys, from, to, values);
    case 32:
        return FetchRun<32>(image, x0, y0, xs, ys, from, to, values);
    case 1:
        return FetchRun<1>(image, x0, y0, xs, ys, from, to, values);
    case 2:
        return FetchRun<2>(image, x0, y0, xs, ys, from, to, values);
    case 4:
        return FetchRun<4>(image, x0, y0, xs, ys, from, to, values);
    default:
        return 0;  // no pixel of an unreadable depth can be read
    }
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

    // Values are fetched once each, in order along the line, into a buffer
    // that the window sums then read. On a straight line the readable part of
    // the region is one run of indices, so the first value that cannot be
    // read ends the readable values: v(i) is readable exactly when i < loaded.
    const int* v = Profile;
    int loaded = n;
    bool exhausted = true;
    if (!Profile) {
        try {
            if (Values.size() < static_cast<std::size_t>(n))
                Values.resize(static_cast<std::size_t>(n));
        } catch (const std::bad_alloc&) {
            return -1;
        }
        v = Values.data();
        loaded = 0;
        exhausted = false;
    }
    auto readable = [&](int upTo) {
        if (upTo >= loaded && !exhausted) {
            // A few values beyond the one asked for come in the same run:
            // reading has no side effects, and each run chooses the pixel
            // depth once.
            int to = loaded + kFetchAhead;
            if (to < upTo + 1)
                to = upTo + 1;
            if (to > n)
                to = n;
            const int got = FetchPixels(*Image, StartX, StartY, XOffsets.data(), YOffsets.data(), loaded, to,
                                        Values.data());
            exhausted = got < to - loaded;
            loaded += got;
        }
        return upTo < loaded;
    };

    // Partial sum: everything of S(w) except v(2w) ahead and v(w - 1) behind.
    long long sum = 0;
    if (w >= 2 && !readable(2 * w - 1))
        return 0;
    for (int i = w + 1; i <= 2 * w - 1; ++i)
        sum += v[i];
    for (int i = 0; i <= w - 2; ++i)
        sum -= v[i];

    const int last = n - w - 1;
    // The gradient is the directed window sum divided by w. Most positions
    // lie far below the threshold, which a multiplication decides exactly
    // (for a threshold of 0 or more), so the division is only made for the
    // few positions whose gradient is used.
    const bool multiplyTest = Threshold >= 0;
    const long long thresholdSum = (static_cast<long long>(Threshold) + 1) * w;
    long long best = -1;
    bool havePeak = false;
    long long lastDirected = 0;
    long long prevSum = 0;
    long long before = 0;
    long long after = 0;
    bool afterPending = false;
    int peakPosition = 0;
    int peakDirection = 0;
    int edgeNumber = 0;
    int slot = 0;

    for (int p = w; p <= last; ++p) {
        const bool failed = !readable(p + w);
        if (!failed)
            sum += static_cast<long long>(v[p + w]) - v[p - 1];
        if (p == w)
            prevSum = sum;

        // Truncation is symmetric, so -(S / w) = (-S) / w.
        const long long directed = Mode == 1 ? -sum : Mode == -1 ? sum : std::llabs(sum);
        const bool above = multiplyTest ? directed >= thresholdSum : directed / w > Threshold;

        if (afterPending) {
            after = directed / w;
            afterPending = false;
        }
        if (above) {
            const long long g = directed / w;
            if (g > best) {
                best = g;
                before = p == w ? 0 : lastDirected / w;
                peakPosition = p;
                peakDirection = sum <= 0 ? 1 : -1;
                havePeak = true;
                after = -32768;
                afterPending = true;
            }
        }
        lastDirected = directed;

        const bool signFlip = (prevSum < 0 && sum > 0) || (prevSum > 0 && sum < 0);
        if (!failed && above && p < last && !signFlip) {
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
        // leaves the ahead half (it becomes the centre value). Both were
        // read already.
        sum += static_cast<long long>(v[p - w]) - v[p + 1];
    }
    return EdgeCount;
}
