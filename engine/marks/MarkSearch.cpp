#include "MarkSearch.h"

#include <algorithm>

#include "../common/RegionPixels.h"
#include "CloseMarks.h"
#include "SampleMarks.h"

namespace dorvane::marks {

namespace {

// Dots of one colour: those of the other number at most a tenth of them.
constexpr int kOtherColourShare = 10;
// The least module the detector looks for on a redrawn lattice, as a share
// of its pitch.
constexpr double kLatticeModuleShare = 0.5;
// The closed copies kept for the ground-levelled round at most (bytes): a
// larger region closes again.
constexpr size_t kKeptBytes = size_t{16} << 20;
// A mark shows a dot at most modules of its colour: a pitch of 16 pixels (the
// survey sees dots of up to 12) leaves 512 pixels of the cluster per module
// of that colour, and the rendered dotted marks on ground that is not faint
// showed at most 1,042 per dot the survey counted. Light dots three times as
// sparse as that 512 are the light modules a printed dark symbol leaves
// between its dark ones, bent or seen at an angle: the rendered photographs
// the detector missed showed 1,563 to 3,672 there.
constexpr int kSparseDotArea = 1536;

bool SparseLightDots(const DotCluster& c)
{
    return !c.darkMarks && dm::PixelsIn(c.region) > static_cast<long long>(kSparseDotArea) * c.dots;
}

}  // namespace

void MarkSearch::Start(const detector::GreyView& v, const CRect& roi)
{
    view = v;
    passes.clear();
    kept.clear();
    keptBytes = 0;
    next = 0;
    searched = 0;
    prepared.valid = false;
    SurveyDots(view, roi, survey, clusters);
    const bool faint = FaintPicture(survey);
    // Closing light dots that are a printed dark symbol's light modules makes
    // no symbol of them: the closings and the lattice look for a light one.
    // Dark dots as sparse may be the dark modules of a printed symbol torn
    // apart on a curved surface, which the closings join again; and on faint
    // ground etched squares that nearly touch show the survey few dots of
    // either colour.
    auto joinable = [&](const DotCluster& c) { return faint || !SparseLightDots(c); };
    // The windows that join dots of the size the survey saw, likeliest
    // first; then the others, since small dots may lie far apart: the gaps
    // grow with the dots' pitch, which the survey does not measure.
    static constexpr CloseWindow kWindows[3][6] = {
        {{1, 1}, {1, 0}, {2, 1}, {2, 2}, {3, 2}, {4, 3}},
        {{2, 1}, {1, 1}, {2, 2}, {3, 2}, {1, 0}, {4, 3}},
        {{2, 2}, {3, 2}, {4, 3}, {2, 1}, {1, 1}, {1, 0}},
    };
    // Dark modules printed with too little ink, each a dot of its own: the
    // half-size picture joins them, for a quarter of a scan. Printed ink on
    // paper makes a third of the survey's tiles busy and more (the rendered
    // ink loss at least 0.36): there it goes before the passes that cost
    // two to three scans each. On quieter ground the lattice reads most
    // marks first; the half-size picture reads some faint etched ones after it.
    auto shown = [&](bool dark) {
        return std::any_of(clusters.begin(), clusters.end(),
                           [&](const DotCluster& c) { return c.darkMarks == dark && joinable(c); });
    };
    auto lookAtHalfSize = [&] {
        for (const bool dark : {true, false})
            if (survey.width > 0 && shown(dark)) {
                MarkPass half{roi, {}, dark};
                half.halfSize = true;
                passes.push_back(half);
            }
    };
    const bool busyGround = 3 * survey.busyTiles >= survey.tiles;
    if (busyGround)
        lookAtHalfSize();
    // The dots redrawn on their lattice: pores, grain, scratches and
    // glare do not reach the copy; the stronger dots, then the fainter. Over
    // the whole region (a cluster's box may cut off a symbol's edge, where
    // glare flattens the dots), in each polarity a cluster showed, or in both
    // when a faint picture showed none (dots too faint for the survey).
    for (const bool dark : {true, false}) {
        if (!shown(dark) && !(clusters.empty() && faint))
            continue;
        for (const int contrast : {12, 8}) {
            MarkPass lattice{roi, {}, dark};
            lattice.shaping.latticeContrast = contrast;
            passes.push_back(lattice);
        }
    }
    if (!busyGround)
        lookAtHalfSize();
    // The closings, over each cluster of the marks' colour: the search runs
    // only where the dots are of one colour (those of the other at most a
    // tenth of them, PhotoBudget.h), and the few of the other colour are
    // glare and pores, which no closing makes a symbol of.
    int darkDots = 0, lightDots = 0;
    for (const DotCluster& c : clusters)
        (c.darkMarks ? darkDots : lightDots) += c.dots;
    const bool marksDark = darkDots >= lightDots;
    std::vector<MarkPass> closings;
    for (const DotCluster& c : clusters)
        if (c.darkMarks == marksDark && joinable(c))
            for (const CloseWindow& window : kWindows[std::clamp(c.radius, 1, 3) - 1])
                closings.push_back({c.region, {window, false, false}, c.darkMarks});
    // Small dots far apart: grown to about the pitch.
    for (const DotCluster& c : clusters)
        if (c.darkMarks == marksDark && joinable(c))
            for (const CloseWindow& window : {CloseWindow{1, 1}, CloseWindow{1, 0}, CloseWindow{2, 1}, CloseWindow{2, 2}, CloseWindow{3, 2}})
                closings.push_back({c.region, {window, true, false}, c.darkMarks});
    const size_t firstClosing = passes.size();
    passes.insert(passes.end(), closings.begin(), closings.end());
    // A faint mark whose modules nearly touch (etched squares of 20 levels)
    // shows the survey no dots, or only a few: in a faint picture, the whole
    // region in both polarities, smoothed against noise, its gaps closed and
    // the ground levelled over a span larger than most symbols (a smaller
    // one turns a symbol's own dense corners grey). Before the closings'
    // further rounds: four passes, which read more marks than any four of
    // those. On busier ground they read nothing the detector cannot, and a
    // photograph it failed on would pay four covers for them.
    if (faint)
        for (const CloseWindow& window : {CloseWindow{1, 1}, CloseWindow{1, 0}})
            for (const bool dark : {true, false}) {
                MarkPass smoothed{roi, {window, false, false}, dark};
                smoothed.shaping.smoothRadius = 1;
                smoothed.shaping.flattenRadius = window.diagonal > 0 ? 48 : 64;
                smoothed.shaping.flattenGain = 4;
                passes.push_back(smoothed);
            }
    // Scratches across the mark: the closings once more without thin lines.
    std::vector<MarkPass> cleared = closings;
    for (MarkPass& again : cleared)
        again.shaping.clearLines = true;
    passes.insert(passes.end(), cleared.begin(), cleared.end());
    // Glare, shading and faint dots: the closings once more with the ground
    // levelled over a few modules and the contrast raised; each closes as
    // its pass of the first round did, whose closed copy is kept. (The
    // cleared closings levelled so read none of the rendered marks of seven
    // seeds that an earlier pass had not: the last round levels them after
    // taking scratches out.)
    for (size_t i = firstClosing; i < firstClosing + closings.size(); ++i) {
        passes[i].keepClosed = true;
        MarkPass again = passes[i];
        again.keepClosed = false;
        again.closedFrom = static_cast<int>(i);
        again.shaping.flattenRadius = kFlattenRadius;
        again.shaping.flattenGain = kFlattenGain;
        passes.push_back(again);
    }
    // Scratches across dots: the passes without thin lines once more, long
    // straight lines of any width taken out first, the ground levelled.
    for (MarkPass again : cleared) {
        again.shaping.clearScratches = true;
        again.shaping.flattenRadius = kFlattenRadius;
        again.shaping.flattenGain = kFlattenGain;
        passes.push_back(again);
    }
}

void MarkSearch::RunHalfSize(const detector::DetectorOptions& options, bool darkMarks, detector::DetectorWork& work,
                             detector::DetectorOutcome& outcome, CopyPlace& place)
{
    const int w = survey.width, h = survey.height;
    detector::DetectorOptions o = options;
    o.roi = {0, 0, 0, 0};
    o.darkOnLight = darkMarks;
    o.lightOnDark = !darkMarks;
    outcome = detector::DetectSymbols(detector::GreyView{survey.half.data(), w, h, w}, o, work);
    // The half picture's top row is the region's; an odd row left over lies
    // below its bottom row.
    place = {2, {survey.roi.left, survey.roi.bottom - 2 * h}};
    // Their grids are the half picture's, sampled by the detector.
    located.assign(work.begin(), work.end());
}

bool MarkSearch::DotsOfOneColour() const
{
    // Glare and pores add a few dots of the other colour to a dotted mark;
    // a printed symbol's corners stand out in both nearly alike.
    int dark = 0, light = 0;
    for (const DotCluster& c : clusters)
        (c.darkMarks ? dark : light) += c.dots;
    return std::min(dark, light) * kOtherColourShare <= std::max(dark, light);
}

bool MarkSearch::Next(const detector::DetectorOptions& options, detector::DetectorWork& work,
                      detector::DetectorOutcome& outcome, CopyPlace& place)
{
    while (next < passes.size()) {
        const MarkPass& pass = passes[next++];
        const long long pixels = dm::PixelsIn(pass.region);
        if (pass.halfSize) {
            searched += pixels / 4;
            RunHalfSize(options, pass.darkMarks, work, outcome, place);
            return true;
        }
        searched += pixels;
        ShapedPart part;
        std::vector<std::uint8_t>* earlier =
            pass.closedFrom >= 0 && static_cast<size_t>(pass.closedFrom) < kept.size() ? &kept[static_cast<size_t>(pass.closedFrom)] : nullptr;
        if (earlier && !earlier->empty()) {
            // The same closing as that pass's, levelled: the copy is used once.
            closed.swap(*earlier);
            keptBytes -= closed.size();
            std::vector<std::uint8_t>().swap(*earlier);
            part.region = pass.region;
            LevelGround(closed, pass.region.right - pass.region.left, pass.region.bottom - pass.region.top,
                        pass.shaping.flattenRadius, pass.shaping.flattenGain);
        } else if (!CloseRegion(view, pass.region, pass.shaping, pass.darkMarks, closed, scratch, &prepared, &part)) {
            continue;
        } else if (pass.keepClosed && keptBytes + closed.size() <= kKeptBytes) {
            kept.resize(passes.size());
            kept[next - 1] = closed;
            keptBytes += closed.size();
        }
        const int w = part.region.right - part.region.left, h = part.region.bottom - part.region.top;
        detector::DetectorOptions o = options;
        o.roi = {0, 0, 0, 0};
        o.darkOnLight = pass.darkMarks;
        o.lightOnDark = !pass.darkMarks;
        // A redrawn lattice's modules are its pitch: the detector's scan
        // rows may lie as far apart as a symbol of modules half as large
        // allows.
        o.minModuleSize = std::max(o.minModuleSize, kLatticeModuleShare * part.modulePitch);
        outcome = detector::DetectSymbols(detector::GreyView{closed.data(), w, h, w}, o, work);
        const CPoint origin{part.region.left, part.region.top};
        place = {1, origin};
        located.assign(work.begin(), work.end());
        for (detector::LocatedSymbol& s : located) {
            detector::GridChoice picture;
            picture.slot = s.slot;
            picture.tableIndex = s.tableIndex;
            const detector::PointF offset{static_cast<double>(origin.x), static_cast<double>(origin.y)};
            if (!SampleMarkGrid(view, s, offset, pass.darkMarks, picture.grid, greys) || picture.grid.cells == s.grid.cells)
                continue;
            // The picture's grid first, the closed copy's next (the last
            // alternative gives way when the list is full).
            const int kept = std::min(s.alternativeCount, detector::LocatedSymbol::kMaxAlternatives - 1);
            for (int i = kept; i > 0; --i)
                s.alternatives[static_cast<size_t>(i)] = std::move(s.alternatives[static_cast<size_t>(i - 1)]);
            s.alternatives[0].variant = detector::GridVariant::Primary;
            s.alternatives[0].slot = s.slot;
            s.alternatives[0].tableIndex = s.tableIndex;
            s.alternatives[0].grid = std::move(s.grid);
            s.alternativeCount = kept + 1;
            s.grid = std::move(picture.grid);
        }
        return true;
    }
    return false;
}

}  // namespace dorvane::marks
