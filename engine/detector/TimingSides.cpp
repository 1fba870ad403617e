#include "TimingSides.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "TraceBorder.h"

namespace dorvane::detector {

namespace {

constexpr int kScans = 96;
constexpr double kBand = 1.2;

// Fits a line through the hits `use` marks, dropping those that fall into a
// gap (inside the line) and, from the third round on, those beyond it, and
// refitting. True when at least `minimum` hits are left on the line
// (kScans / 6 unless told).
bool FitHits(const std::array<PointF, kScans>& hits, int count, PointF outward, std::array<bool, kScans>& use,
             Line& line, int minimum = kScans / 6)
{
    for (int round = 0; round < 6; ++round) {
        LineSums sums;
        for (int i = 0; i < count; ++i)
            if (use[i])
                sums.Add(hits[i]);
        Line fitted;
        if (!sums.Fit(outward, fitted))
            return false;
        line = fitted;
        bool dropped = false;
        for (int i = 0; i < count; ++i) {
            const double d = line.Distance(hits[i]);
            // Gaps fall inside; after the first rounds also whatever lies beyond.
            if (use[i] && (d < -kBand || (round >= 2 && d > 2 * kBand))) {
                use[i] = false;
                dropped = true;
            }
        }
        if (!dropped)
            break;
    }
    return std::count(use.begin(), use.begin() + count, true) >= std::max(2, minimum);
}

// How many further steps of -`outward` (a unit vector) from `p` certainly
// stay in the block (bx, by).
int StepsInBlock(PointF p, int bx, int by, PointF outward)
{
    // Room to the block's edge along each axis, less a margin for rounding:
    // the points stepped over are computed afresh from the scan's base.
    auto room = [](double at, int block, double move) {
        if (move > 1e-9)
            return (at - (block << kBlockShift)) / move;
        if (move < -1e-9)
            return (((block + 1) << kBlockShift) - at) / -move;
        return 1e9;
    };
    const double r = std::min(room(p.x, bx, outward.x), room(p.y, by, outward.y)) - 1e-6;
    return r >= 1 ? static_cast<int>(r) : 0;
}

// The side through `start` running along `along` for about `length`, its
// outside towards `outward`.
// `across` is the length of the sides it meets, which bounds how far a scan
// may go in and out.
bool FindSide(const PreparedImage& image, bool darkInk, PointF start, PointF along, PointF outward, double length,
              double across, double lean, Line& line)
{
    std::array<PointF, kScans> hits;
    std::array<bool, kScans> use{};
    int count = 0;
    const double lead = std::min(0.08 * length, 0.25 * across) + 3;
    const double depth = std::min(0.3 * length, 0.5 * across);
    // The picture's fields in locals, read once for all the steps below.
    const double width = image.width, height = image.height;
    const std::int16_t* const thresholds = image.threshold.data();
    const std::ptrdiff_t blocksAcross = image.blocksAcross;
    const std::uint8_t* const rows = image.base;
    const std::ptrdiff_t pitch = image.pitch;
    for (int i = 0; i < kScans; ++i) {
        const double s = (0.03 + 1.0 * i / kScans) * length;
        const PointF base = start + s * along;
        // The first ink after ground: whatever lies beyond a narrow quiet zone
        // is passed. Pixel steps, then half a step back to place the edge.
        bool ground = false;
        for (double d = lead + lean * s; d > -depth; d -= 1) {
            const PointF p = base + d * outward;
            bool ink = false;   // outside the picture all is ground
            if (p.x >= 0 && p.y >= 0 && p.x < width && p.y < height) {
                const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
                const int t = thresholds[(y >> kBlockShift) * blocksAcross + (x >> kBlockShift)];
                // A block without an edge that is all ground (0: every pixel
                // light, 256: every pixel dark) is crossed in one step.
                if (darkInk ? t <= 0 : t >= 256) {
                    ground = true;
                    d -= StepsInBlock(p, x >> kBlockShift, y >> kBlockShift, outward);
                    continue;
                }
                ink = (rows[y * pitch + x] < t) == darkInk;
            }
            ground = ground || !ink;
            if (ink && ground) {
                const double edge = InkAt(image, base + (d + 0.5) * outward, darkInk) ? d + 0.75 : d + 0.25;
                hits[count] = base + edge * outward;
                use[count] = true;
                ++count;
                break;
            }
        }
    }
    if (count < kScans / 4)
        return false;
    if (FitHits(hits, count, outward, use, line))
        return true;
    // The first fit leaned into the gaps (light timing modules with light
    // data behind them along one stretch of the side) and lost the edge.
    // Start again from the outermost hit of every short stretch, which lies on
    // a dark timing module's edge wherever the stretch holds one.
    use.fill(false);
    constexpr int kStretch = 8;
    constexpr int kMaxStretches = (kScans + kStretch - 1) / kStretch;
    std::array<int, kMaxStretches> outermost{};
    std::array<double, kMaxStretches> reach{};
    int stretches = 0;
    for (int first = 0; first < count; first += kStretch) {
        int o = first;
        for (int i = first + 1; i < std::min(count, first + kStretch); ++i)
            if (Dot(hits[i] - hits[o], outward) > 0)
                o = i;
        outermost[stretches] = o;
        reach[stretches++] = Dot(hits[o] - start, outward);
    }
    // A speck beyond the side (noise the threshold turned into ink) would be
    // the outermost hit of its stretch and pull the line off the edge. Most
    // stretches hold a dark timing module, so the median reach is the edge:
    // a stretch reaching much further out holds no part of the side.
    std::array<double, kMaxStretches> sorted = reach;
    std::nth_element(sorted.begin(), sorted.begin() + stretches / 2, sorted.begin() + stretches);
    const double edge = sorted[static_cast<size_t>(stretches / 2)];
    for (int k = 0; k < stretches; ++k)
        if (reach[k] <= edge + 2 + 0.02 * length)
            use[outermost[k]] = true;
    if (!FitHits(hits, count, outward, use, line, 0))
        return false;
    for (int i = 0; i < count; ++i)
        use[i] = std::fabs(line.Distance(hits[i])) <= kBand;
    // The side starts where the finder ends: a line that misses that end is
    // no timing side.
    return FitHits(hits, count, outward, use, line) && std::fabs(line.Distance(start)) <= 2 + 0.02 * length;
}

}  // namespace

bool FindTimingSides(const PreparedImage& image, bool darkInk, std::array<PointF, 4>& f, double lean)
{
    const PointF column = f[0] - f[1], row = f[2] - f[1];
    const double columnLength = Length(column), rowLength = Length(row);
    if (columnLength < 4 || rowLength < 4)
        return false;
    const PointF up = (1.0 / columnLength) * column, right = (1.0 / rowLength) * row;
    Line top, side;
    if (!FindSide(image, darkInk, f[0], right, up, rowLength, columnLength, lean, top) ||
        !FindSide(image, darkInk, f[2], up, right, columnLength, rowLength, lean, side))
        return false;
    PointF corner;
    if (!Intersect(top, side, corner))
        return false;
    // The corner must lie near where a parallelogram would put it.
    const PointF guess = f[0] + f[2] - f[1];
    if (Length(corner - guess) > 0.35 * std::min(columnLength, rowLength))
        return false;
    f[3] = corner;
    // The finder's far ends lie on the timing sides too.
    PointF end;
    if (Intersect(top, Line::Through(f[1], f[0]), end) && Length(end - f[0]) < 0.1 * columnLength + 2)
        f[0] = end;
    if (Intersect(side, Line::Through(f[1], f[2]), end) && Length(end - f[2]) < 0.1 * rowLength + 2)
        f[2] = end;
    return true;
}

int CountTimingModules(const PreparedImage& image, bool darkInk, PointF from, PointF to, PointF inward)
{
    // Half-pixel steps, one pixel in from the edge: inside the timing
    // modules of every size whose modules are wider than a pixel.
    constexpr double kStep = 0.5;
    constexpr double kDepth = 1.0;
    const double length = Length(to - from);
    // (A side longer than any picture is a fault upstream: no count.)
    if (!(length >= 2 * kStep && length < 1e6))
        return 0;
    const int steps = static_cast<int>(length / kStep);
    const PointF step = (kStep / length) * (to - from);
    const PointF first = from + 0.5 * step + kDepth * inward;
    return CountRuns(image, darkInk, steps, [&](int k) { return first + k * step; });
}

}  // namespace dorvane::detector
