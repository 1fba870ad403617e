#include "BentOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "TimingSides.h"
#include "UnevenSpacing.h"

namespace dorvane::detector {

namespace {

// Edge points further than this (pixels) from a side's curve are not on it.
constexpr double kBand = 1.2;
// Stretches of a side whose outermost points the first fit goes through.
constexpr int kStretches = 24;
constexpr int kCoverageBins = 32;
// A curve fits more outlines than a line does: a finder's side must be
// followed along more of its length than FitQuad asks of a straight one.
constexpr double kMinCurvedCoverage = 0.75;
// Share of the solid sides' modules that must be ink at the measured centres.
constexpr double kMinSolidShare = 0.8;
constexpr double kSureSolidShare = 0.97;
// Pixels off a quadratic curve a finder side's points may lie (jags, noise).
constexpr double kSmoothBand = 1.5;
// A side is curved when its middle lies this far (pixels) from the straight
// line between its ends (a quadratic's middle lies a quarter of c2 off).
constexpr double kMinSagitta = 0.75;
// The most a finder's side bends: its middle off the chord by this share of
// the chord. The bent symbols the detector reads, up to 60 degrees off-axis
// on a curved surface, bend by at most 0.15; a round outline (a tube's end, a
// cap, a coin) between turns a quarter round apart bends by 0.21, and a rack
// of tubes shows dozens of them, each costing as much as a symbol's read.
constexpr double kMaxBendShare = 0.17;
// Pixels inside a timing side's edge its modules are counted at.
constexpr double kCountDepth = 1.0;
// Samples (of six a module) at either end of a timing side that may show the
// wrong colour: a corner where two fitted curves meet can lie a pixel beyond the symbol's.
constexpr int kEndSlack = 2;

// A side of the outline as the curve d(t) = c0 + c1 t + c2 t^2: t from 0 to
// 1 along the chord between its turns, d the distance outward from it.
struct CurvedSide {
    PointF a;
    PointF along;    // unit vector along the chord
    PointF normal;   // unit vector out of the symbol
    double length = 0;
    std::array<double, 3> c{};
    double coverage = 0;

    double D(double t) const { return c[0] + t * (c[1] + t * c[2]); }
    PointF At(double t) const { return a + (t * length) * along + D(t) * normal; }
    PointF Tangent(double t) const { return length * along + (c[1] + 2 * t * c[2]) * normal; }
};

// Least-squares sums of d = c0 + c1 t + c2 t^2.
struct QuadraticSums {
    std::array<double, 5> powers{};   // sums of t^k
    std::array<double, 3> moments{};  // sums of d t^k
    int n = 0;

    void Add(double t, double d)
    {
        double p = 1;
        for (size_t k = 0; k < 5; ++k) {
            powers[k] += p;
            if (k < 3)
                moments[k] += p * d;
            p *= t;
        }
        ++n;
    }

    // False for fewer than four points or points that do not span the side.
    bool Solve(std::array<double, 3>& c) const
    {
        if (n < 4)
            return false;
        double m[3][4];
        for (size_t i = 0; i < 3; ++i) {
            for (size_t j = 0; j < 3; ++j)
                m[i][j] = powers[i + j];
            m[i][3] = moments[i];
        }
        for (size_t col = 0; col < 3; ++col) {
            size_t pivot = col;
            for (size_t r = col + 1; r < 3; ++r)
                if (std::fabs(m[r][col]) > std::fabs(m[pivot][col]))
                    pivot = r;
            if (std::fabs(m[pivot][col]) < 1e-9 * n)
                return false;
            for (size_t j = 0; j < 4; ++j)
                std::swap(m[col][j], m[pivot][j]);
            for (size_t r = 0; r < 3; ++r) {
                if (r == col)
                    continue;
                const double f = m[r][col] / m[col][col];
                for (size_t j = col; j < 4; ++j)
                    m[r][j] -= f * m[col][j];
            }
        }
        for (size_t i = 0; i < 3; ++i)
            c[i] = m[i][3] / m[i][i];
        return true;
    }
};

PointF Centre(PixelPoint p)
{
    return {p.x + 0.5, p.y + 0.5};
}

// Fits the side's curve through the outermost points of its stretches
// (parameter along the chord, distance outward; a distance below -1e8 marks
// an empty stretch). Points inside the curve are gaps (light timing modules)
// and dropped; from the third round on, so are points well beyond it (the
// next side, past a turn that fell short of the corner).
bool FitOutermost(const double* at, const double* reach, int count, CurvedSide& side)
{
    constexpr int kMaxPoints = 64;
    std::array<bool, kMaxPoints> use{};
    count = std::min(count, kMaxPoints);
    for (int i = 0; i < count; ++i)
        use[static_cast<size_t>(i)] = reach[i] > -1e8;
    for (int round = 0; round < 6; ++round) {
        QuadraticSums sums;
        for (int i = 0; i < count; ++i)
            if (use[static_cast<size_t>(i)])
                sums.Add(at[i], reach[i]);
        if (!sums.Solve(side.c))
            return false;
        bool dropped = false;
        for (int i = 0; i < count; ++i) {
            const double off = reach[i] - side.D(at[i]);
            if (use[static_cast<size_t>(i)] && (off < -kBand || (round >= 2 && off > 2 * kBand))) {
                use[static_cast<size_t>(i)] = false;
                dropped = true;
            }
        }
        if (!dropped)
            break;
    }
    return true;
}

// Whether a few border points spread evenly between two turns lie within
// a couple of pixels of one quadratic curve over the chord; `curved` tells
// whether that curve's middle lies off the chord.
bool SmoothSide(const std::vector<PixelPoint>& border, size_t from, size_t to, bool& curved)
{
    curved = false;
    constexpr int kSamples = 24;
    const size_t n = border.size();
    const size_t count = (to + n - from) % n;
    const PointF a = Centre(border[from]), b = Centre(border[to]);
    const double length = Length(b - a);
    if (count < 2 * kSamples || length < 8)
        return false;
    const PointF along = (1.0 / length) * (b - a), normal{along.y, -along.x};
    std::array<double, kSamples - 1> t, d;
    QuadraticSums sums;
    for (int i = 1; i < kSamples; ++i) {
        size_t index = from + count * static_cast<size_t>(i) / kSamples;
        if (index >= n)
            index -= n;
        const PointF p = Centre(border[index]) - a;
        t[static_cast<size_t>(i - 1)] = Dot(p, along) / length;
        d[static_cast<size_t>(i - 1)] = Dot(p, normal);
        sums.Add(t[static_cast<size_t>(i - 1)], d[static_cast<size_t>(i - 1)]);
    }
    std::array<double, 3> c;
    if (!sums.Solve(c))
        return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (std::fabs(d[i] - (c[0] + t[i] * (c[1] + t[i] * c[2]))) > kSmoothBand)
            return false;
    curved = std::fabs(c[2]) >= 4 * kMinSagitta;
    return true;
}

// Fits the side from border index `from` to `to` (cyclic) as a curve: first
// through the outermost point of every stretch (dropping the stretches that
// are indentations, the gaps of a timing side), then through every border
// point near that curve. The coverage is the share of the side along which
// border points lie on the curve.
bool FitCurvedSide(const std::vector<PixelPoint>& border, size_t from, size_t to, PointF inside, CurvedSide& side)
{
    const size_t n = border.size();
    side.a = Centre(border[from]);
    const PointF b = Centre(border[to]);
    side.length = Length(b - side.a);
    side.coverage = 0;
    if (side.length < 8)
        return false;
    side.along = (1.0 / side.length) * (b - side.a);
    side.normal = {side.along.y, -side.along.x};
    if (Dot(side.normal, inside - side.a) > 0)
        side.normal = -1.0 * side.normal;
    const size_t count = (to + n - from) % n;
    auto forEach = [&](auto&& visit) {
        for (size_t k = 0, i = from; k <= count; ++k, i = i + 1 == n ? 0 : i + 1) {
            const PointF p = Centre(border[i]) - side.a;
            visit(Dot(p, side.along) / side.length, Dot(p, side.normal));
        }
    };
    std::array<double, kStretches> reach, at{};
    reach.fill(-1e9);
    forEach([&](double t, double d) {
        if (t <= 0.04 || t >= 0.96)
            return;
        const size_t bin = static_cast<size_t>(t * kStretches);
        if (d > reach[bin]) {
            reach[bin] = d;
            at[bin] = t;
        }
    });
    if (!FitOutermost(at.data(), reach.data(), kStretches, side))
        return false;
    QuadraticSums near;
    std::array<bool, kCoverageBins> hit{};
    forEach([&](double t, double d) {
        if (t < 0 || t >= 1 || std::fabs(d - side.D(t)) > kBand)
            return;
        hit[static_cast<size_t>(t * kCoverageBins)] = true;
        if (t > 0.04 && t < 0.96)
            near.Add(t, d);
    });
    std::array<double, 3> refined;
    if (near.Solve(refined))
        side.c = refined;
    // Border pixels lie inside the ink; its edge runs half a pixel further out.
    side.c[0] += 0.5;
    // The ends of a side round off at the corners: judge the middle bins.
    int covered = 0;
    for (size_t i = 2; i < kCoverageBins - 2; ++i)
        covered += hit[i] ? 1 : 0;
    side.coverage = covered / static_cast<double>(kCoverageBins - 4);
    return true;
}

// A timing side found again by scanning in from outside across its curve
// (as TimingSides does for straight ones): the outline misses the timing
// modules that touch the rest of the symbol at no pixel (a light module
// behind each), and near the corner between the timing sides those are
// many, so the turn there can fall modules short of the corner. Each scan
// meets the first ink after ground; the curve is fitted again through the
// outermost hit of every stretch, a little beyond both ends of the side.
bool ScanTimingSide(const PreparedImage& image, bool darkInk, CurvedSide& side)
{
    constexpr int kScans = 64;
    constexpr int kPerStretch = 2;
    constexpr double kBeyond = 0.15;   // share of the side scanned past each end
    const double lead = 3 + 0.06 * side.length, depth = 0.15 * side.length;
    std::array<double, kScans / kPerStretch> at, reach;
    reach.fill(-1e9);
    int hits = 0;
    for (int i = 0; i < kScans; ++i) {
        const double t = -kBeyond + (1 + 2 * kBeyond) * (i + 0.5) / kScans;
        const PointF base = side.a + (t * side.length) * side.along;
        const double from = side.D(t) + lead;
        bool ground = false;
        for (double e = from; e > from - lead - depth; e -= 1) {
            const bool ink = InkAt(image, base + e * side.normal, darkInk);
            ground = ground || !ink;
            if (ink && ground) {
                const double edge = InkAt(image, base + (e + 0.5) * side.normal, darkInk) ? e + 0.75 : e + 0.25;
                const size_t k = static_cast<size_t>(i / kPerStretch);
                if (edge > reach[k]) {
                    reach[k] = edge;
                    at[k] = t;
                }
                ++hits;
                break;
            }
        }
    }
    return hits >= kScans / 3 && FitOutermost(at.data(), reach.data(), kScans / kPerStretch, side);
}

bool Curved(const CurvedSide& side)
{
    return std::fabs(side.c[2]) >= 4 * kMinSagitta;
}

// How far the side's middle lies off its chord, in chord lengths.
double BendShare(const CurvedSide& side)
{
    return std::fabs(side.c[2]) / 4 / std::max(1.0, side.length);
}

// Whether a size with `modules` along a side is near the count a timing side showed.
bool NearCount(int modules, int shown)
{
    return std::abs(modules - shown) <= 1 + shown / 8;
}

// Where two sides meet, each curve followed on beyond the turn it was
// fitted up to (a light module at a timing corner leaves the turn a module
// or more short of the corner). Newton steps from the turn; the ends of the
// two fits when the curves meet nowhere near it.
PointF CornerOf(const CurvedSide& before, const CurvedSide& after, PointF turn)
{
    double s = 1, t = 0;   // parameters on `before` and on `after`
    for (int step = 0; step < 6; ++step) {
        const PointF gap = before.At(s) - after.At(t);
        const PointF ds = before.Tangent(s), dt = -1.0 * after.Tangent(t);
        const double det = Cross(ds, dt);
        if (std::fabs(det) < 1e-9)
            break;
        // Solve ds * a + dt * b = -gap.
        s += Cross(dt, gap) / det;
        t += Cross(gap, ds) / det;
        if (std::fabs(s - 1) > 0.5 || std::fabs(t) > 0.5)
            break;
    }
    const PointF corner = before.At(s);
    const double reach = 3 + 0.25 * std::min(before.length, after.length);
    if (Length(corner - after.At(t)) < 0.5 && Length(corner - turn) <= reach)
        return corner;
    return 0.5 * (before.At(1) + after.At(0));
}

}  // namespace

bool LocateBent(const PreparedImage& image, bool darkInk, const std::vector<PixelPoint>& border,
                const BorderQuad& quad, const SizeCatalogue& sizes, double minModule, SymbolFit& fit)
{
    if (!quad.turnsFound)
        return false;
    // The outline runs along a finder's side without indentation: a few of
    // its points, evenly spread between the turns, lie on one quadratic
    // curve. Unless two adjacent sides show that, and one of them bends (a
    // finder of two straight sides the straight fit has judged already), no
    // corner can be a bent finder's: a test of a few points before any fit,
    // where the clutter of a busy picture ends. Every corner joins side 0 or
    // side 2 to another: those go first.
    std::array<bool, 4> smooth{}, curved{};
    auto look = [&](size_t k) {
        smooth[k] = SmoothSide(border, quad.turnIndex[k], quad.turnIndex[(k + 1) % 4], curved[k]);
        return smooth[k];
    };
    if (!(look(0) | look(2)))
        return false;
    look(1);
    look(3);
    bool finderPossible = false;
    for (size_t k = 0; k < 4; ++k) {
        const size_t before = (k + 3) % 4;
        finderPossible = finderPossible || (smooth[before] && smooth[k] && (curved[before] || curved[k]));
    }
    if (!finderPossible)
        return false;
    PointF inside{0, 0};
    for (const PointF& t : quad.turns)
        inside = inside + 0.25 * t;
    std::array<CurvedSide, 4> sides;
    // Every corner joins side 0 or side 2 to another: when neither follows
    // its curve, no corner can be a finder's.
    auto fit0 = [&](size_t k) {
        return FitCurvedSide(border, quad.turnIndex[k], quad.turnIndex[(k + 1) % 4], inside, sides[k]);
    };
    if (!fit0(0) || !fit0(2) ||
        (sides[0].coverage < kMinCurvedCoverage && sides[2].coverage < kMinCurvedCoverage) || !fit0(1) || !fit0(3))
        return false;
    double best = -1;
    SymbolFit trial;
    for (size_t k = 0; k < 4 && best < kSureSolidShare; ++k) {
        const size_t before = (k + 3) % 4, across = (k + 1) % 4, opposite = (k + 2) % 4;
        if (sides[before].coverage < kMinCurvedCoverage || sides[k].coverage < kMinCurvedCoverage)
            continue;
        // A finder whose two sides are straight is no bent symbol's (the
        // straight fit has judged it already): the blocks of a busy picture end here.
        if (!Curved(sides[before]) && !Curved(sides[k]))
            continue;
        if (BendShare(sides[before]) > kMaxBendShare || BendShare(sides[k]) > kMaxBendShare)
            continue;
        // The finder's sides as the outline shows them; the timing sides
        // found again from outside.
        std::array<CurvedSide, 4> frameSides = sides;
        if (!ScanTimingSide(image, darkInk, frameSides[across]) ||
            !ScanTimingSide(image, darkInk, frameSides[opposite]))
            continue;
        std::array<PointF, 4> corners;
        for (size_t j = 0; j < 4; ++j)
            corners[j] = CornerOf(frameSides[(j + 3) % 4], frameSides[j], quad.turns[j]);
        // The control point of the quadratic curve between two corners: the
        // side's curve halfway between them (the corners need not lie where
        // the side's fit began and ended).
        std::array<PointF, 4> controls;   // of side j, between corners j and j + 1
        for (size_t j = 0; j < 4; ++j) {
            const CurvedSide& side = frameSides[j];
            const PointF a = corners[j], b = corners[(j + 1) % 4];
            const double middle = 0.5 * (Dot(a - side.a, side.along) + Dot(b - side.a, side.along)) / side.length;
            controls[j] = 2.0 * side.At(middle) - 0.5 * (a + b);
        }
        CurvedFrame frame;
        frame.corners = {corners[before], corners[k], corners[across], corners[opposite]};
        frame.controls = {controls[before], controls[k], controls[across], controls[opposite]};
        const PointF u = frame.corners[0] - frame.corners[1], v = frame.corners[2] - frame.corners[1];
        const double lu = Length(u), lv = Length(v);
        // Finder arms of at least 8 modules, at 45 to 135 degrees.
        if (lu < 8 * minModule * 0.85 || lv < 8 * minModule * 0.85 || std::fabs(Dot(u, v)) > 0.71 * lu * lv)
            continue;
        // Either arm may be the solid column (a mirrored symbol turns the
        // other way); the unmirrored reading goes first.
        const int firstTurn = SignedArea(frame.corners) > 0 ? 0 : 1;
        for (int t = 0; t < 2 && best < kSureSolidShare; ++t) {
            CurvedFrame c = frame;
            if (firstTurn ^ t) {
                c.corners = {frame.corners[2], frame.corners[1], frame.corners[0], frame.corners[3]};
                c.controls = {frame.controls[1], frame.controls[0], frame.controls[3], frame.controls[2]};
            }
            const double rowsSpan = 0.5 * (Length(c.corners[0] - c.corners[1]) + Length(c.corners[3] - c.corners[2]));
            const double columnsSpan =
                0.5 * (Length(c.corners[1] - c.corners[2]) + Length(c.corners[0] - c.corners[3]));
            // The modules each timing side shows, roughly: the sizes near
            // those counts are the only ones counted out exactly.
            c.width = c.height = 1;
            const double inRow = kCountDepth / std::max(1.0, rowsSpan);
            const double inColumn = kCountDepth / std::max(1.0, columnsSpan);
            // Half-pixel steps along each side.
            const int columnSteps = std::clamp(static_cast<int>(2 * columnsSpan), 2, 4096);
            const int rowSteps = std::clamp(static_cast<int>(2 * rowsSpan), 2, 4096);
            const int shownColumns = CountRuns(image, darkInk, columnSteps, [&](int i) {
                return c.Apply((i + 0.5) / columnSteps, inRow);
            });
            const int shownRows = CountRuns(image, darkInk, rowSteps, [&](int i) {
                return c.Apply(1 - inColumn, 1 - (i + 0.5) / rowSteps);
            });
            for (int slot = 0; slot < sizes.Count() && best < kSureSolidShare; ++slot) {
                const SizeEntry& e = sizes[slot];
                const double pitchRows = rowsSpan / e.rows, pitchColumns = columnsSpan / e.columns;
                const double ratio = pitchRows / pitchColumns;
                if (std::min(pitchRows, pitchColumns) < 0.85 * minModule || ratio > 1.7 || ratio < 1 / 1.7 ||
                    !(NearCount(e.columns, shownColumns) && NearCount(e.rows, shownRows)))
                    continue;
                c.width = e.columns;
                c.height = e.rows;
                const double solid = ScoreUneven(
                    image, e, darkInk, [&](double x, double y) { return c.Apply(x, y); }, trial, kEndSlack);
                if (solid >= kMinSolidShare && solid > best) {
                    best = solid;
                    fit = trial;
                    fit.slot = slot;
                    fit.timingMatch = solid;
                    fit.curve = c;
                    fit.corners = c.corners;
                }
            }
        }
    }
    if (best < 0)
        return false;
    fit.warped = true;
    fit.curved = true;
    return true;
}

}  // namespace dorvane::detector
