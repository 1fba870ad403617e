#include <algorithm>
#include <cmath>
#include <utility>

#include "SymbolFit.h"
#include "TimingSides.h"
#include "TraceBorder.h"

namespace dorvane::detector {

namespace {

// Below this share of timing modules seen right a size is not considered.
constexpr double kMinTimingMatch = 0.7;
// A timing match this good leaves no doubt which corner is the finder's.
constexpr double kSureTimingMatch = 0.97;
// The finder's solid sides must be ink nearly everywhere.
constexpr double kMinSolidShare = 0.8;

// Share of timing modules seen as expected, or -1 when the solid sides fail
// or the size is plainly wrong. Grey levels at the module centres, split at
// their own mean: half of the timing modules are ink for the right size.
double ScoreSize(const PreparedImage& image, const std::array<PointF, 4>& c, const SizeEntry& e, bool darkInk)
{
    ProjectiveMap map;
    if (!map.Set(e.columns, e.rows, c))
        return -1;
    constexpr int kMaxTiming = 2 * 144;
    std::array<float, kMaxTiming> level;
    std::array<bool, kMaxTiming> expected;
    int n = 0;
    double sum = 0;
    for (int j = 0; j < e.columns && n < kMaxTiming; ++j, ++n) {
        const PointF p = map.Apply(j + 0.5, 0.5);
        level[n] = static_cast<float>(Inkness(image.Sample(p.x, p.y), darkInk));
        expected[n] = j % 2 == 0;
        sum += level[n];
    }
    for (int i = 0; i < e.rows && n < kMaxTiming; ++i, ++n) {
        const PointF p = map.Apply(e.columns - 0.5, i + 0.5);
        level[n] = static_cast<float>(Inkness(image.Sample(p.x, p.y), darkInk));
        expected[n] = (e.rows - 1 - i) % 2 == 0;
        sum += level[n];
    }
    const double threshold = sum / n;
    int misses = 0;
    for (int i = 0; i < n; ++i)
        misses += (level[i] > threshold) != expected[i] ? 1 : 0;
    if (misses > (1 - kMinTimingMatch) * n)
        return -1;
    int solid = 0;
    for (int i = 0; i < e.rows; ++i) {
        const PointF p = map.Apply(0.5, i + 0.5);
        solid += Inkness(image.Sample(p.x, p.y), darkInk) > threshold ? 1 : 0;
    }
    for (int j = 0; j < e.columns; ++j) {
        const PointF p = map.Apply(j + 0.5, e.rows - 0.5);
        solid += Inkness(image.Sample(p.x, p.y), darkInk) > threshold ? 1 : 0;
    }
    if (solid < kMinSolidShare * (e.rows + e.columns))
        return -1;
    return 1.0 - misses / static_cast<double>(n);
}

PointF OnLine(const Line& line, PointF p)
{
    return p - line.Distance(p) * line.normal;
}

void Keep(std::array<SymbolFit, 2>& fits, int& count, const SymbolFit& fit)
{
    // One entry per size: the better frame of the same size replaces the other.
    for (int i = 0; i < count; ++i)
        if (fits[i].slot == fit.slot) {
            if (fit.timingMatch > fits[i].timingMatch)
                fits[i] = fit;
            if (count == 2 && fits[1].timingMatch > fits[0].timingMatch)
                std::swap(fits[0], fits[1]);
            return;
        }
    if (count < 2) {
        fits[count++] = fit;
    } else if (fit.timingMatch > fits[1].timingMatch) {
        fits[1] = fit;
    }
    if (count == 2 && fits[1].timingMatch > fits[0].timingMatch)
        std::swap(fits[0], fits[1]);
}

}  // namespace

int MatchSize(const PreparedImage& image, const BorderQuad& quad, bool darkInk, const SizeCatalogue& sizes,
              double minModule, std::array<SymbolFit, 2>& fits)
{
    // The finder's vertex joins the two straightest sides.
    std::array<double, 4> vertexScore{};
    for (int k = 0; k < 4; ++k) {
        const double a = quad.coverage[(k + 3) % 4], b = quad.coverage[k];
        vertexScore[k] = std::min(a, b) >= kMinSolidCoverage ? a + b : -1;
    }
    int count = 0;
    const double best = *std::max_element(vertexScore.begin(), vertexScore.end());
    // Straightest corner first; once a size matches (nearly) perfectly the
    // other corners, whose far sides would be solid, need no timing scans.
    std::array<int, 4> order{0, 1, 2, 3};
    // A stable insertion sort: std::stable_sort would take a buffer from the
    // heap for every candidate.
    for (int i = 1; i < 4; ++i)
        for (int j = i; j > 0 && vertexScore[order[j]] > vertexScore[order[j - 1]]; --j)
            std::swap(order[j], order[j - 1]);
    for (const int k : order) {
        if (vertexScore[k] < 0 || vertexScore[k] < best - 0.25)
            break;
        if (count > 0 && fits[0].timingMatch >= kSureTimingMatch)
            break;
        // The finder: the vertex where its two lines cross, its far ends
        // where the outline turned, moved onto the lines.
        const int before = (k + 3) % 4, after = (k + 1) % 4;
        std::array<PointF, 4> frame{OnLine(quad.sides[before], quad.turns[before]), quad.corners[k],
                                    OnLine(quad.sides[k], quad.turns[after]), {}};
        const PointF u = frame[0] - frame[1], v = frame[2] - frame[1];
        const double lu = Length(u), lv = Length(v);
        // Finder arms of at least 8 modules, at 45 to 135 degrees.
        if (lu < 8 * minModule * 0.85 || lv < 8 * minModule * 0.85 || std::fabs(Dot(u, v)) > 0.71 * lu * lv)
            continue;
        if (!FindTimingSides(image, darkInk, frame))
            continue;
        // Either arm may be the solid column: a mirrored symbol turns the other way.
        // A square symbol's fixed modules read the same either way; the
        // unmirrored reading goes first and keeps a tie.
        const int firstTurn = SignedArea(frame) > 0 ? 0 : 1;
        for (int t = 0; t < 2; ++t) {
            const int turn = firstTurn ^ t;
            SymbolFit fit;
            fit.corners = {frame[turn ? 2 : 0], frame[1], frame[turn ? 0 : 2], frame[3]};
            const auto& c = fit.corners;
            const double alongRows = 0.5 * (Length(c[0] - c[1]) + Length(c[3] - c[2]));
            const double alongColumns = 0.5 * (Length(c[1] - c[2]) + Length(c[0] - c[3]));
            for (int slot = 0; slot < sizes.Count(); ++slot) {
                const SizeEntry& e = sizes[slot];
                const double pitchRows = alongRows / e.rows, pitchColumns = alongColumns / e.columns;
                if (std::min(pitchRows, pitchColumns) < 0.85 * minModule)
                    continue;
                const double ratio = pitchRows / pitchColumns;
                if (ratio > 1.7 || ratio < 1 / 1.7)
                    continue;
                const double match = ScoreSize(image, c, e, darkInk);
                if (match < kMinTimingMatch)
                    continue;
                fit.slot = slot;
                fit.timingMatch = match;
                Keep(fits, count, fit);
            }
        }
    }
    return count;
}

}  // namespace dorvane::detector
