#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "SymbolFit.h"
#include "TimingSides.h"
#include "UnevenSpacing.h"
#include "TraceBorder.h"

namespace dorvane::detector {

namespace {

// Below this share of timing modules seen right a size is not considered.
constexpr double kMinTimingMatch = 0.7;
// The finder's solid sides must be ink nearly everywhere.
constexpr double kMinSolidShare = 0.8;
// Symbols at least this many times as long as they are high are thin.
constexpr int kThinAspect = 3;
// A thin size whose timing row fits this far from the finder (or a quarter
// of its length) is looked at again on the parallelogram.
constexpr int kThinLead = 16;
// Fewer ink and ground runs than this along a timing side is no alternation.
constexpr int kMinShownModules = 4;
// The second look for the timing sides: how far out it widens the scans, in
// pixels per pixel along the side (a side turned by up to 11 degrees from
// the finder's far side), and how far its corner must lie from the first
// look's to be worth scoring. A symbol of the desktop program's test, its
// sides turned 10 degrees apart, found its corner a module inside at first.
constexpr double kTimingLean = 0.2;
constexpr double kNewCorner = 2.0;
constexpr int kSymbolShownModules = 8;

// Whether every corner of the frame lies a twentieth of the picture's size or
// more from its edges: a frame along the picture's own edges (the ground
// around a picture cut from a larger one) shows no symbol.
bool WithinMargins(const PreparedImage& image, const std::array<PointF, 4>& frame)
{
    const double mx = 0.05 * image.width, my = 0.05 * image.height;
    return std::all_of(frame.begin(), frame.end(), [&](PointF p) {
        return p.x >= mx && p.y >= my && p.x <= image.width - mx && p.y <= image.height - my;
    });
}

// Share of timing modules seen as expected, or -1 when the solid sides fail
// or the size is plainly wrong. Grey levels at the module centres, split at
// their own mean: half of the timing modules are ink for the right size.
// `timingSeen` gets the share seen right even when the size fails, and
// `leadingRight` how many timing row modules from the finder on are right.
double ScoreSize(const PreparedImage& image, const std::array<PointF, 4>& c, const SizeEntry& e, bool darkInk,
                 double* timingSeen = nullptr, int* leadingRight = nullptr)
{
    ProjectiveMap map;
    if (!map.Set(e.columns, e.rows, c))
        return -1;
    constexpr int kMaxSide = 144;
    const int columns = std::min(e.columns, kMaxSide), rows = std::min(e.rows, kMaxSide);
    const int n = columns + rows;
    // The timing row from the finder on, then the timing column downwards.
    // Ink is expected at the even columns of the row and at the rows of the
    // column an even number above its last.
    std::array<float, 2 * kMaxSide> level;
    double sum = 0;
    auto keep = [&](int k, PointF p) {
        const float v = static_cast<float>(Inkness(image.Sample(p.x, p.y), darkInk));
        level[static_cast<size_t>(k)] = v;
        sum += v;
    };
    map.ApplyAlong(0.5, 0.5, 1, 0, columns, keep);
    map.ApplyAlong(e.columns - 0.5, 0.5, 0, 1, rows,
                   [&](int i, PointF p) { keep(columns + i, p); });
    const double threshold = sum / n;
    int misses = 0;
    for (int j = 0; j < columns; ++j)
        misses += (level[static_cast<size_t>(j)] > threshold) != (j % 2 == 0) ? 1 : 0;
    for (int i = 0; i < rows; ++i)
        misses += (level[static_cast<size_t>(columns + i)] > threshold) != ((e.rows - 1 - i) % 2 == 0) ? 1 : 0;
    if (timingSeen)
        *timingSeen = 1.0 - misses / static_cast<double>(n);
    if (leadingRight) {
        int lead = 0;
        while (lead < columns && (level[static_cast<size_t>(lead)] > threshold) == (lead % 2 == 0))
            ++lead;
        *leadingRight = lead;
    }
    if (misses > (1 - kMinTimingMatch) * n)
        return -1;
    int solid = 0;
    auto count = [&](int, PointF p) { solid += Inkness(image.Sample(p.x, p.y), darkInk) > threshold ? 1 : 0; };
    map.ApplyAlong(0.5, 0.5, 0, 1, e.rows, count);
    map.ApplyAlong(0.5, e.rows - 0.5, 1, 0, e.columns, count);
    if (solid < kMinSolidShare * (e.rows + e.columns))
        return -1;
    return 1.0 - misses / static_cast<double>(n);
}

// When no size fits a frame, the sizes that came this near (share of timing
// modules seen right), at most kWarpedTries of them, get a second look: on
// the parallelogram (thin sizes), then counted out along the timing sides.
// Under a strong bend the symbol's own size drifts out of phase along a
// timing side as much as its neighbours of other pitches, so several of
// them come nearer by chance: eight tries reach it (three did not), and a
// try costs two profiles only, so a picture without a symbol hardly notices.
constexpr double kMinWarpedStart = 0.55;
constexpr size_t kWarpedTries = 8;
// The timing match of size `e` on a frame whose modules are not evenly
// spaced (UnevenSpacing.h) through the projective map of its corners.
double ScoreWarped(const PreparedImage& image, const std::array<PointF, 4>& c, const SizeEntry& e, bool darkInk,
                   SymbolFit& fit)
{
    ProjectiveMap map;
    if (!map.Set(e.columns, e.rows, c))
        return -1;
    const double solid =
        ScoreUneven(image, e, darkInk, [&](double u, double v) { return map.Apply(u, v); }, fit);
    if (solid < kMinSolidShare)
        return -1;
    fit.warped = true;
    return solid;
}

// Whether a size with `modules` along a side is near the count a timing side showed.
bool NearCount(int modules, int shown)
{
    return std::abs(modules - shown) <= 1 + shown / 8;
}

bool Sure(const std::array<SymbolFit, 2>& fits, int count)
{
    return count > 0 && fits[0].timingMatch >= kSureTimingMatch;
}

PointF Unit(PointF v)
{
    const double length = Length(v);
    return length > 0 ? (1.0 / length) * v : PointF{};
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

// Scores size `slot` on the frame `c` and keeps it among the fits when its
// timing pattern matches evenly. A thin size whose timing row fits from the
// finder on but not to its end is scored again on the parallelogram: the
// short sides of a long, thin symbol are too short to measure its
// perspective, and a small error in the corner between the timing sides
// bends the grid along the long side by a module or more, while its start,
// near the finder, fits; the parallelogram is taken when it lies within half
// a module of that corner. Answers the share of timing modules seen right
// on the frame as found, for the second look when no size fits.
double ScoreOnFrame(const PreparedImage& image, const std::array<PointF, 4>& c, const SizeCatalogue& sizes, int slot,
                    bool darkInk, std::array<SymbolFit, 2>& fits, int& count)
{
    const SizeEntry& e = sizes[slot];
    double seen = -1;
    int leading = 0;
    SymbolFit fit;
    fit.corners = c;
    fit.timingMatch = ScoreSize(image, c, e, darkInk, &seen, &leading);
    const PointF parallelogram = c[0] + c[2] - c[1];
    if (fit.timingMatch < kMinTimingMatch && e.columns >= kThinAspect * e.rows &&
        leading >= std::min(kThinLead, e.columns / 4) &&
        Length(parallelogram - c[3]) < 0.5 * Length(c[3] - c[0]) / e.columns) {
        fit.corners[3] = parallelogram;
        fit.timingMatch = ScoreSize(image, fit.corners, e, darkInk);
    }
    if (fit.timingMatch >= kMinTimingMatch) {
        fit.slot = slot;
        Keep(fits, count, fit);
    }
    return seen;
}

}  // namespace

int MatchSize(const PreparedImage& image, const BorderQuad& quad, bool darkInk, const SizeCatalogue& sizes,
              double minModule, std::array<SymbolFit, 2>& fits, bool secondLook)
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
    // The frames whose timing sides were found and the sizes that came
    // nearest to fitting them evenly, best first, for a second look when
    // none fits.
    std::array<std::array<PointF, 4>, 16> frames;
    int frameCount = 0;
    struct Near {
        int frame = -1;
        int slot = -1;
        double match = -1;
    };
    std::array<Near, kWarpedTries> nearest{};
    // Side lengths of a frame: along its rows (the solid column) and along its columns.
    auto spans = [](const std::array<PointF, 4>& c) {
        return std::array<double, 2>{0.5 * (Length(c[0] - c[1]) + Length(c[3] - c[2])),
                                     0.5 * (Length(c[1] - c[2]) + Length(c[0] - c[3]))};
    };
    auto plausible = [&](const std::array<double, 2>& span, const SizeEntry& e) {
        const double pitchRows = span[0] / e.rows, pitchColumns = span[1] / e.columns;
        const double ratio = pitchRows / pitchColumns;
        return std::min(pitchRows, pitchColumns) >= 0.85 * minModule && ratio <= 1.7 && ratio >= 1 / 1.7;
    };
    std::array<int, 4> order{0, 1, 2, 3};
    // A stable insertion sort: std::stable_sort would take a buffer from the
    // heap for every candidate.
    for (int i = 1; i < 4; ++i)
        for (int j = i; j > 0 && vertexScore[order[j]] > vertexScore[order[j - 1]]; --j)
            std::swap(order[j], order[j - 1]);
    // Scores the sizes on the frame of a finder whose timing sides are looked
    // for leaning outwards by `lean` (TimingSides.h). Answers whether the
    // frame deserves a second look, leaning: its timing sides both alternate
    // like a symbol's and it lies inside the picture's margins; `corner` is
    // its timing corner, and a second look whose corner lies within
    // kNewCorner of the first's is not scored again.
    auto scoreFrame = [&](const std::array<PointF, 4>& finder, double lean, PointF& corner) {
        std::array<PointF, 4> frame = finder;
        if (!FindTimingSides(image, darkInk, frame, lean))
            return false;
        if (lean > 0 && Length(frame[3] - corner) < kNewCorner)
            return false;
        corner = frame[3];
        // Either arm may be the solid column: a mirrored symbol turns the other way.
        // A square symbol's fixed modules read the same either way; the
        // unmirrored reading goes first and keeps a tie.
        const int firstTurn = SignedArea(frame) > 0 ? 0 : 1;
        // The modules each timing side shows say which sizes to score first;
        // the others are scored only when none of those fits surely.
        const std::array<int, 2> shown{
            CountTimingModules(image, darkInk, frame[0], frame[3], Unit(frame[1] - frame[0])),
            CountTimingModules(image, darkInk, frame[2], frame[3], Unit(frame[1] - frame[2]))};
        // Timing sides that alternate nowhere (a solid blob, a plain frame)
        // belong to no symbol: every timing side of one shows 8 modules or more.
        if (shown[0] < kMinShownModules && shown[1] < kMinShownModules)
            return false;
        for (int t = 0; t < 2 && !Sure(fits, count); ++t) {
            const int turn = firstTurn ^ t;
            const std::array<PointF, 4> c{frame[turn ? 2 : 0], frame[1], frame[turn ? 0 : 2], frame[3]};
            if (frameCount < static_cast<int>(frames.size()))
                frames[static_cast<size_t>(frameCount++)] = c;
            const std::array<double, 2> span = spans(c);
            const int shownColumns = shown[turn], shownRows = shown[turn ^ 1];
            for (int pass = 0; pass < 2 && !Sure(fits, count); ++pass)
                for (int slot = 0; slot < sizes.Count(); ++slot) {
                    const SizeEntry& e = sizes[slot];
                    if (!plausible(span, e) ||
                        (pass == 0) != (NearCount(e.columns, shownColumns) || NearCount(e.rows, shownRows)))
                        continue;
                    const double seen = ScoreOnFrame(image, c, sizes, slot, darkInk, fits, count);
                    for (size_t i = 0; i < nearest.size(); ++i)
                        if (seen > nearest[i].match) {
                            std::copy_backward(nearest.begin() + static_cast<std::ptrdiff_t>(i), nearest.end() - 1,
                                               nearest.end());
                            nearest[i] = {frameCount - 1, slot, seen};
                            break;
                        }
                }
        }
        return shown[0] >= kSymbolShownModules && shown[1] >= kSymbolShownModules && WithinMargins(image, frame);
    };
    // The finders whose frames deserve the second look, with their first corners.
    std::array<std::array<PointF, 4>, 4> again;
    std::array<PointF, 4> againCorner;
    int againCount = 0;
    for (const int k : order) {
        if (vertexScore[k] < 0 || vertexScore[k] < best - 0.25)
            break;
        if (Sure(fits, count))
            break;
        // The finder: the vertex where its two lines cross, its far ends
        // where the outline turned, moved onto the lines.
        const int before = (k + 3) % 4, after = (k + 1) % 4;
        const std::array<PointF, 4> finder{OnLine(quad.sides[before], quad.turns[before]), quad.corners[k],
                                           OnLine(quad.sides[k], quad.turns[after]), {}};
        const PointF u = finder[0] - finder[1], v = finder[2] - finder[1];
        const double lu = Length(u), lv = Length(v);
        // Finder arms of at least 8 modules, at 45 to 135 degrees.
        if (lu < 8 * minModule * 0.85 || lv < 8 * minModule * 0.85 || std::fabs(Dot(u, v)) > 0.71 * lu * lv)
            continue;
        PointF corner;
        if (scoreFrame(finder, 0.0, corner) && againCount < static_cast<int>(again.size())) {
            again[static_cast<size_t>(againCount)] = finder;
            againCorner[static_cast<size_t>(againCount++)] = corner;
        }
    }
    // No corner's frame fits a size: the timing sides looked for close
    // along the finder's far sides may have met the data inside them, for
    // strong perspective turns a side away from the finder's far side.
    for (int i = 0; secondLook && i < againCount && count == 0; ++i)
        scoreFrame(again[static_cast<size_t>(i)], kTimingLean, againCorner[static_cast<size_t>(i)]);
    // No size fits evenly: the modules may be spaced unevenly (a stretched
    // print, a bend), so count them along the timing sides instead.
    // Only the sizes that came nearest are counted out: an uneven spacing
    // still puts most timing modules where an even one does.
    for (const Near& near : nearest) {
        if (count > 0 || near.frame < 0 || near.match < kMinWarpedStart)
            break;
        SymbolFit& fit = fits[0];
        fit.corners = frames[static_cast<size_t>(near.frame)];
        const double match = ScoreWarped(image, fit.corners, sizes[near.slot], darkInk, fit);
        if (match < kMinTimingMatch)
            continue;
        fit.slot = near.slot;
        fit.timingMatch = match;
        count = 1;
    }
    return count;
}

}  // namespace dorvane::detector
