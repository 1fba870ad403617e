#include "FitQuad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dorvane::detector {

namespace {

// Edge points further than this from a side's outermost line are
// indentations (the light modules of a timing side), not the side itself.
constexpr double kInlierBand = 1.2;
constexpr int kCoverageBins = 32;

PointF Centre(PixelPoint p)
{
    return {p.x + 0.5, p.y + 0.5};
}

// Consecutive points of a traced border are neighbours, at most root two
// apart: a point's distance from anything changes by no more per step. A
// search for the farthest point passes the points that cannot reach the best
// distance so far; the divisor is a little above root two, so that no
// rounding lets it pass one that could.
constexpr double kMaxStep = 1.41422;

// How many points after one `short` nearer than the best cannot get past it.
size_t Unreachable(double shortBy)
{
    return shortBy > kMaxStep ? static_cast<size_t>(shortBy / kMaxStep - 1e-9) : 0;
}

// Border index of the point farthest from `from` (the first of equals).
size_t Farthest(const std::vector<PixelPoint>& border, PointF from)
{
    // A pixel's centre less `from` is its corner less this, rounded once
    // either way (subtracting half a pixel from `from` is exact).
    const double fx = from.x - 0.5, fy = from.y - 0.5;
    size_t best = 0;
    double bestD = -1, bestLength = 0;
    for (size_t i = 0; i < border.size(); ++i) {
        const PointF d{border[i].x - fx, border[i].y - fy};
        const double dd = Dot(d, d);
        if (dd > bestD) {
            bestD = dd;
            bestLength = std::sqrt(dd);
            best = i;
        } else {
            i += Unreachable(bestLength - std::sqrt(dd));
        }
    }
    return best;
}

// The same from a border point: whole pixel steps, so integers measure
// the distances exactly.
size_t Farthest(const std::vector<PixelPoint>& border, PixelPoint from)
{
    size_t best = 0;
    std::int64_t bestD = -1;
    double bestLength = 0;
    for (size_t i = 0; i < border.size(); ++i) {
        const std::int64_t dx = border[i].x - from.x, dy = border[i].y - from.y;
        const std::int64_t dd = dx * dx + dy * dy;
        if (dd > bestD) {
            bestD = dd;
            bestLength = std::sqrt(static_cast<double>(dd));
            best = i;
        } else {
            i += Unreachable(bestLength - std::sqrt(static_cast<double>(dd)));
        }
    }
    return best;
}

// The points of a side near the line between its ends, by border index:
// the fits after the first look only there. An outline that enters the
// symbol (the gaps of a timing side, the data behind them) runs to many
// times the side's length, most of it far inside.
constexpr double kNearBand = 4;
constexpr size_t kMaxNear = 4096;

// Whether every point of the side that lies within the segment's span and
// further than kNearBand from `chord` lies further than kInlierBand from
// `line`. Writing a point p as a + s along + d n (d its distance from the
// chord, s from 0 to length), its distance from `line` is
// line(a) + s (n' . along) + d (n' . n): at least |n' . n| kNearBand less
// the larger distance of the segment's ends from `line`.
bool NearCovers(const Line& chord, const Line& line, PointF a, PointF b)
{
    const double turn = std::fabs(Dot(chord.normal, line.normal));
    const double ends = std::max(std::fabs(line.Distance(a)), std::fabs(line.Distance(b)));
    return turn * kNearBand - ends >= kInlierBand + 1e-6;
}

// Fits the line of the side from border index `from` to `to` (cyclic). The
// outermost point of every stretch of the side sits on the symbol's edge
// (a dark timing module's outer edge) unless the stretch is an indentation;
// a fit through those points that drops the ones left inside the line, then
// a fit through every point near that line. Answers the coverage.
double FitSide(const std::vector<PixelPoint>& border, size_t from, size_t to, PointF inside, bool bridge, Line& line)
{
    const size_t n = border.size();
    const PointF a = Centre(border[from]), b = Centre(border[to]);
    const double length = Length(b - a);
    if (length < 2)
        return 0;
    const PointF along = (1.0 / length) * (b - a);
    line = Line::Through(a, b);
    if (line.Distance(inside) > 0)
        line = Line{-1.0 * line.normal, -line.offset};
    const Line chord = line;
    const size_t count = (to + n - from) % n;
    // The side's points are border[from] on, wrapping at the border's end
    // (two runs of indices, not a division per point: outlines run to many
    // thousand points).
    auto forEach = [&](auto&& visit) {
        const size_t end = std::min(n, from + count + 1);
        for (size_t i = from; i < end; ++i)
            visit(i);
        for (size_t i = 0, wrapped = from + count + 1 - end; i < wrapped; ++i)
            visit(i);
    };
    std::array<std::uint32_t, kMaxNear> near;
    size_t nearCount = 0;
    bool nearAll = true;   // `near` holds every point of the span near the chord

    constexpr int kStretches = 24;
    std::array<PointF, kStretches> outermost{};
    std::array<double, kStretches> reach;
    reach.fill(-1e9);
    forEach([&](size_t i) {
        const PointF p = Centre(border[i]);
        const double t = Dot(p - a, along) / length;
        if (t < 0 || t >= 1)
            return;
        const double d = line.Distance(p);
        if (std::fabs(d) <= kNearBand) {
            if (nearCount < near.size())
                near[nearCount++] = static_cast<std::uint32_t>(i);
            else
                nearAll = false;
        }
        if (t <= 0.04 || t >= 0.96)
            return;
        const int bin = static_cast<int>(t * kStretches);
        if (d > reach[bin]) {
            reach[bin] = d;
            outermost[bin] = p;
        }
    });
    // The later passes visit the near points only where that misses no
    // point near the line they measure against.
    auto forNear = [&](const Line& measured, auto&& visit) {
        if (nearAll && NearCovers(chord, measured, a, b)) {
            for (size_t k = 0; k < nearCount; ++k)
                visit(static_cast<size_t>(near[k]));
        } else {
            forEach(visit);
        }
    };
    std::array<bool, kStretches> use{};
    for (int i = 0; i < kStretches; ++i)
        use[i] = reach[i] > -1e8;
    for (int round = 0; round < 4; ++round) {
        LineSums sums;
        for (int i = 0; i < kStretches; ++i)
            if (use[i])
                sums.Add(outermost[i]);
        Line fitted;
        if (!sums.Fit(line.normal, fitted))
            return 0;
        line = fitted;
        bool dropped = false;
        for (int i = 0; i < kStretches; ++i)
            if (use[i] && line.Distance(outermost[i]) < -kInlierBand) {
                use[i] = false;
                dropped = true;
            }
        if (!dropped)
            break;
    }
    LineSums sums;
    forNear(line, [&](size_t i) {
        const PointF p = Centre(border[i]);
        if (std::fabs(line.Distance(p)) > kInlierBand)
            return;
        const double t = Dot(p - a, along) / length;
        if (t > 0.04 && t < 0.96)
            sums.Add(p);
    });
    Line fitted;
    if (sums.Fit(line.normal, fitted))
        line = fitted;

    // A bin is covered where a point near the line falls in it; with
    // `bridge`, also where two neighbouring border points near the line lie
    // on either side of it: along a side near the diagonal consecutive
    // points lie up to root two apart, more than a bin of a short side (a
    // thin symbol's straight end of 30 pixels at 40 degrees covered only
    // 0.57 of its bins with points).
    std::array<bool, kCoverageBins> hit{};
    size_t previous = n;   // the border index of the last point near the line
    int previousBin = 0;
    forNear(line, [&](size_t i) {
        const PointF p = Centre(border[i]);
        if (std::fabs(line.Distance(p)) > kInlierBand)
            return;
        const double t = Dot(p - a, along) / length;
        if (t >= 0 && t < 1) {
            const int bin = static_cast<int>(t * kCoverageBins);
            if (bridge && previous < n && (previous + 1) % n == i)
                for (int b = std::min(bin, previousBin); b <= std::max(bin, previousBin); ++b)
                    hit[static_cast<size_t>(b)] = true;
            hit[static_cast<size_t>(bin)] = true;
            previous = i;
            previousBin = bin;
        }
    });
    // The ends of a side round off at the corners: judge the middle bins.
    int covered = 0;
    for (int i = 2; i < kCoverageBins - 2; ++i)
        covered += hit[static_cast<size_t>(i)] ? 1 : 0;
    return covered / static_cast<double>(kCoverageBins - 4);
}

// A border this many times as long as its bounding box's perimeter is
// indented like a symbol's.
constexpr double kIndentedBorder = 1.2;
// Outlines at least this many times as long as they are wide are thin.
constexpr double kThinOutline = 4;

// Whether the outline through these four turns is thin: its longest side at
// least kThinOutline times its shortest.
bool ThinOutline(const std::array<PointF, 4>& turns)
{
    double shortest = 1e300, longest = 0;
    for (size_t k = 0; k < 4; ++k) {
        const double side = Length(turns[(k + 1) % 4] - turns[k]);
        shortest = std::min(shortest, side);
        longest = std::max(longest, side);
    }
    return shortest > 0 && longest >= kThinOutline * shortest;
}

// The farthest points from a diagonal mark the corners of a squarish outline
// well, but a thin one's diagonal runs almost along its long sides: a pixel
// of jag there moves the farthest point far along the side, off the corner.
// Each corner of a thin outline is taken again as the border point farthest
// out in the direction between its two sides. `idx` stays in border order;
// false when the outline is not thin.
bool SharpenThinCorners(const std::vector<PixelPoint>& border, std::array<size_t, 4>& idx)
{
    std::array<PointF, 4> turn;
    for (size_t k = 0; k < 4; ++k)
        turn[k] = Centre(border[idx[k]]);
    if (!ThinOutline(turn))
        return false;
    std::array<PointF, 4> out;
    std::array<double, 4> reach;
    for (size_t k = 0; k < 4; ++k) {
        const PointF a = turn[k] - turn[(k + 3) % 4], b = turn[k] - turn[(k + 1) % 4];
        out[k] = (1.0 / Length(a)) * a + (1.0 / Length(b)) * b;
        reach[k] = Dot(turn[k], out[k]);
    }
    // Consecutive border points are neighbours: every fourth point finds the
    // corner to within two, the points around it find it exactly.
    constexpr size_t kStep = 4;
    const size_t n = border.size();
    auto reachOut = [&](size_t i) {
        const PointF p = Centre(border[i % n]);
        for (size_t k = 0; k < 4; ++k) {
            const double r = Dot(p, out[k]);
            if (r > reach[k]) {
                reach[k] = r;
                idx[k] = i % n;
            }
        }
    };
    for (size_t i = 0; i < n; i += kStep)
        reachOut(i);
    const std::array<size_t, 4> coarse = idx;
    for (size_t k = 0; k < 4; ++k)
        for (size_t d = 1; d < kStep; ++d) {
            reachOut(coarse[k] + d);
            reachOut(coarse[k] + n - d);
        }
    std::sort(idx.begin(), idx.end());
    return true;
}

// A symbol is part ink and part ground inside; a solid blob or an empty frame is not one.
bool MixedInside(const PreparedImage& image, const std::array<PointF, 4>& corners, bool darkInk)
{
    ProjectiveMap map;
    if (!map.Set(1, 1, corners))
        return false;
    int ink = 0;
    constexpr int kSteps = 8;
    for (int i = 0; i < kSteps; ++i)
        for (int j = 0; j < kSteps; ++j) {
            const PointF p = map.Apply((j + 0.5) / kSteps, (i + 0.5) / kSteps);
            ink += InkAt(image, p, darkInk) ? 1 : 0;
        }
    const double share = ink / static_cast<double>(kSteps * kSteps);
    return share > 0.15 && share < 0.93;
}

}  // namespace

bool FitQuad(const PreparedImage& image, bool darkInk, const std::vector<PixelPoint>& border, double minSide,
             BorderQuad& quad)
{
    quad.turnsFound = false;
    if (border.size() < 16)
        return false;
    int minX = border[0].x, maxX = minX, minY = border[0].y, maxY = minY;
    // Whole pixel sums: the pixel centres add up exactly, half a pixel each on top.
    std::int64_t sumX = 0, sumY = 0;
    for (const PixelPoint& p : border) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        sumX += p.x;
        sumY += p.y;
    }
    // A symbol turned by 45 degrees spans its side divided by root two.
    if (std::max(maxX - minX, maxY - minY) + 1 < minSide * 0.7)
        return false;
    const double half = 0.5 * static_cast<double>(border.size());
    const PointF centroid{(static_cast<double>(sumX) + half) / border.size(),
                          (static_cast<double>(sumY) + half) / border.size()};

    // Two opposite corners, then the points farthest on either side of their diagonal.
    const size_t ia = Farthest(border, centroid);
    const size_t ib = Farthest(border, border[ia]);
    const Line diagonal = Line::Through(Centre(border[ia]), Centre(border[ib]));
    size_t ic = ia, id = ia;
    double dc = 0, dd = 0;
    for (size_t i = 0; i < border.size(); ++i) {
        const double d = diagonal.Distance(Centre(border[i]));
        if (d > dc) {
            dc = d;
            ic = i;
        }
        if (d < dd) {
            dd = d;
            id = i;
        }
        i += Unreachable(std::min(dc - d, d - dd));
    }
    // A symbol's border is much longer than its box (the timing sides' gaps
    // and the data behind them indent it); a plain block's is not.
    const bool indented = static_cast<double>(border.size()) > kIndentedBorder * 2 * (maxX - minX + maxY - minY + 2);
    if (indented && std::max(dc, -dd) >= minSide * 0.3 &&
        std::min(dc, -dd) < std::max(minSide * 0.3, 0.25 * std::max(dc, -dd))) {
        // (Almost) nothing on one side: the two points span a side, not a diagonal (a
        // long, thin symbol whose corner between the timing sides is light
        // lies nearer to its far neighbour than the other end does). The
        // other two corners are the ends of the far side.
        const double far = std::max(dc, -dd), sign = dc > -dd ? 1.0 : -1.0;
        const PointF a = Centre(border[ia]), b = Centre(border[ib]);
        const PointF along = (1.0 / std::max(1.0, Length(b - a))) * (b - a);
        // Each end is the point farthest out both along the side and away from it.
        const size_t keepC = ic, keepD = id;
        double low = -1e300, high = -1e300;
        for (size_t i = 0; i < border.size(); ++i) {
            const PointF p = Centre(border[i]);
            const double d = sign * diagonal.Distance(p);
            if (d < 0.5 * far)
                continue;
            const double t = Dot(p - a, along);
            if (d - t > low) {
                low = d - t;
                ic = i;
            }
            if (d + t > high) {
                high = d + t;
                id = i;
            }
        }
        // The far side of a rectangle runs its whole length; an L (a finder
        // with little else attached) has only its vertex there, and the two
        // points span its diagonal after all.
        if (Length(Centre(border[id]) - Centre(border[ic])) >= 0.75 * Length(b - a)) {
            dc = far;
            dd = -far;
        } else {
            ic = keepC;
            id = keepD;
        }
    }
    if (dc < minSide * 0.3 || -dd < minSide * 0.3)
        return false;
    std::array<size_t, 4> idx{ia, ib, ic, id};
    std::sort(idx.begin(), idx.end());
    if (idx[0] == idx[1] || idx[1] == idx[2] || idx[2] == idx[3])
        return false;
    auto takeTurns = [&] {
        for (size_t k = 0; k < 4; ++k)
            quad.turns[k] = Centre(border[idx[k]]);
    };
    takeTurns();
    if (!MixedInside(image, quad.turns, darkInk))
        return false;
    if (indented && SharpenThinCorners(border, idx)) {
        if (idx[0] == idx[1] || idx[1] == idx[2] || idx[2] == idx[3])
            return false;
        takeTurns();
    }
    quad.turnIndex = idx;
    quad.turnsFound = true;
    PointF inside{0, 0};
    for (const PointF& t : quad.turns)
        inside = inside + 0.25 * t;
    // The short ends of a thin outline are the sides whose bins are finer
    // than its points' steps; a squarish blob's short sides (the module
    // clusters inside a symbol) keep the strict measure, which spares the
    // size match three times as many outlines.
    const bool thin = ThinOutline(quad.turns);
    // Every pair of adjacent sides holds side 0 or side 2: when neither is
    // straight, no corner can be a finder's and sides 1 and 3 need no fit.
    auto fit = [&](int k) {
        quad.coverage[k] = FitSide(border, idx[k], idx[(k + 1) % 4], inside, thin, quad.sides[k]);
        // Border pixels lie inside the ink; its edge runs half a pixel further out.
        quad.sides[k].offset += 0.5;
    };
    fit(0);
    fit(2);
    if (quad.coverage[0] < kMinSolidCoverage && quad.coverage[2] < kMinSolidCoverage)
        return false;
    fit(1);
    fit(3);
    // Where two sides cross; a side that failed (no coverage) leaves the turn.
    for (int k = 0; k < 4; ++k)
        if (quad.coverage[k] <= 0 || quad.coverage[(k + 3) % 4] <= 0 ||
            !Intersect(quad.sides[(k + 3) % 4], quad.sides[k], quad.corners[k]))
            quad.corners[k] = quad.turns[k];
    return true;
}

}  // namespace dorvane::detector
