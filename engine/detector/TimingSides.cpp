#include "TimingSides.h"

#include <algorithm>
#include <cmath>

#include "TraceBorder.h"

namespace dorvane::detector {

namespace {

constexpr int kScans = 96;
constexpr double kBand = 1.2;

// The side through `start` running along `along` for about `length`, its
// outside towards `outward`.
// `across` is the length of the sides it meets, which bounds how far a scan
// may go in and out.
bool FindSide(const PreparedImage& image, bool darkInk, PointF start, PointF along, PointF outward, double length,
              double across, Line& line)
{
    std::array<PointF, kScans> hits;
    std::array<bool, kScans> use{};
    int count = 0;
    const double lead = std::min(0.08 * length, 0.25 * across) + 3;
    const double depth = std::min(0.3 * length, 0.5 * across);
    for (int i = 0; i < kScans; ++i) {
        const double s = (0.03 + 1.0 * i / kScans) * length;
        const PointF base = start + s * along;
        // The first ink after ground: whatever lies beyond a narrow quiet zone
        // is passed. Pixel steps, then half a step back to place the edge.
        bool ground = false;
        for (double d = lead; d > -depth; d -= 1) {
            const bool ink = InkAt(image, base + d * outward, darkInk);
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
    return std::count(use.begin(), use.begin() + count, true) >= kScans / 6;
}

}  // namespace

bool FindTimingSides(const PreparedImage& image, bool darkInk, std::array<PointF, 4>& f)
{
    const PointF column = f[0] - f[1], row = f[2] - f[1];
    const double columnLength = Length(column), rowLength = Length(row);
    if (columnLength < 4 || rowLength < 4)
        return false;
    const PointF up = (1.0 / columnLength) * column, right = (1.0 / rowLength) * row;
    Line top, side;
    if (!FindSide(image, darkInk, f[0], right, up, rowLength, columnLength, top) ||
        !FindSide(image, darkInk, f[2], up, right, columnLength, rowLength, side))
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

}  // namespace dorvane::detector
