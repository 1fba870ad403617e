#include "Detector.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>

#include "BentOutline.h"
#include "FitQuad.h"
#include "PreparedImage.h"
#include "SampleGrid.h"
#include "SurfaceGrid.h"
#include "UnevenSpacing.h"
#include "SymbolFit.h"
#include "TraceBorder.h"

namespace dorvane::detector {

namespace {

using Clock = std::chrono::steady_clock;

// A candidate whose fixed modules read worse than this is no symbol.
constexpr double kMinFrameAgreement = 0.8;
// Ink and ground must differ by this much (grey levels) at the fixed modules.
constexpr double kMinContrast = 12;
// A region of a larger symbol whose frame shows less than this share of the
// symbol's contrast gets its own map.
constexpr double kRegionRefineShare = 0.9;
// An alternative of another size is worth trying only with a timing pattern this clear.
constexpr double kMinNeighbourMatch = 0.8;
// A curved fit replaces a straight one that is not sure when this share of
// its solid modules reads as ink.
constexpr double kPreferBentShare = 0.9;
// The outline as fitted is read without refinement when this share of its
// fixed modules comes out right.
constexpr double kMinUnrefinedAgreement = 0.9;

bool Inside(const std::array<PointF, 4>& q, PointF p)
{
    // Convex quadrilateral in either turning direction.
    int positive = 0, negative = 0;
    for (int k = 0; k < 4; ++k) {
        const double c = Cross(q[(k + 1) % 4] - q[k], p - q[k]);
        positive += c > 0 ? 1 : 0;
        negative += c < 0 ? 1 : 0;
    }
    return positive == 0 || negative == 0;
}

// An axis-aligned box grown point by point.
struct Box {
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    void Add(double x, double y)
    {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    bool Holds(PointF p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
    PointF Middle() const { return {0.5 * (minX + maxX), 0.5 * (minY + maxY)}; }
};

// The outlines of the symbols found so far, each with its box: most points
// tested lie outside every box, which a few comparisons tell.
class FoundOutlines {
public:
    void Clear() { outlines.clear(); }
    bool Empty() const { return outlines.empty(); }
    void Add(const std::array<PointF, 4>& q)
    {
        Outline o{q, {}};
        for (const PointF& c : q)
            o.box.Add(c.x, c.y);
        outlines.push_back(o);
    }
    bool Contain(PointF p) const
    {
        return std::any_of(outlines.begin(), outlines.end(),
                           [&](const Outline& o) { return o.box.Holds(p) && Inside(o.corners, p); });
    }

private:
    struct Outline {
        std::array<PointF, 4> corners;
        Box box;
    };
    std::vector<Outline> outlines;
};

// Whether the middle of a border's box (pixel centres) lies inside one of the outlines.
bool AroundFound(const std::vector<PixelPoint>& border, const FoundOutlines& found)
{
    Box box;
    for (const PixelPoint& p : border)
        box.Add(p.x + 0.5, p.y + 0.5);
    return found.Contain(box.Middle());
}

// From the prepared region's coordinates to the view's.
void ToView(const PreparedImage& image, std::array<PointF, 4>& corners)
{
    const PointF origin{static_cast<double>(image.originX), static_cast<double>(image.originY)};
    for (PointF& c : corners)
        c = c + origin;
}

double MeanPitch(const std::array<PointF, 4>& c, const SizeEntry& e)
{
    return 0.25 * ((Length(c[0] - c[1]) + Length(c[3] - c[2])) / e.rows +
                   (Length(c[1] - c[2]) + Length(c[0] - c[3])) / e.columns);
}

}  // namespace

struct DetectorWork::State {
    PreparedImage image;
    std::vector<PixelPoint> border;
    std::vector<float> greys;
    std::vector<LocatedSymbol> symbols;   // the first `count` are this read's
    int count = 0;
    SizeCatalogue classicSizes = SizeCatalogue::FromSymbolTable(false);
    // Local (picture region) outlines of the symbols found, to skip their area.
    FoundOutlines found;
    GridChoice neighbour;   // the last grid NeighbourAlternative built
    LocatedSymbol refined;  // the last symbol RefinedSymbol built
    SymbolFit bent;         // the last curved fit tried
};

DetectorWork::DetectorWork() : state(std::make_unique<State>()) {}
DetectorWork::~DetectorWork() = default;
const LocatedSymbol* DetectorWork::begin() const { return state->symbols.data(); }
const LocatedSymbol* DetectorWork::end() const { return state->symbols.data() + state->count; }
int DetectorWork::Count() const { return state->count; }
const LocatedSymbol& DetectorWork::operator[](int i) const { return state->symbols[static_cast<size_t>(i)]; }

int ExtractMapping(const ModuleGrid& grid, const SizeEntry& e, std::uint8_t* out, int capacity)
{
    if (grid.rows != e.rows || grid.columns != e.columns ||
        grid.cells.size() != static_cast<size_t>(e.rows) * static_cast<size_t>(e.columns))
        return -1;
    const int br = e.BlockRows(), bc = e.BlockColumns();
    const int mapRows = e.rows - 2 * e.RegionsDown(), mapColumns = e.columns - 2 * e.RegionsAcross();
    if (!out || capacity < mapRows * mapColumns)
        return -1;
    int n = 0;
    for (int r = 0; r < e.rows; ++r) {
        if (r % br == 0 || r % br == br - 1)
            continue;
        // The data modules of each region, between its solid and timing columns.
        const std::uint8_t* row = &grid.cells[static_cast<size_t>(r) * e.columns];
        for (int c0 = 0; c0 < e.columns; c0 += bc) {
            std::copy(row + c0 + 1, row + c0 + bc - 1, out + n);
            n += bc - 2;
        }
    }
    return n;
}

namespace {

// Builds the symbol of a size fit: refined frame, one map per region, grid
// and alternatives. False when the result does not show a symbol's frame.
class SymbolBuilder {
public:
    SymbolBuilder(DetectorWork::State& s, const SizeCatalogue& sizes, bool darkInk)
        : state(s), sizes(sizes), darkInk(darkInk)
    {
    }

    // The cheapest reading that shows a clean frame: the outline as fitted,
    // else the refined one with its alternatives.
    bool Build(const std::array<SymbolFit, 2>& fits, int fitCount, LocatedSymbol& out)
    {
        if (fits[0].warped)
            return BuildWarped(fits[0], out);
        return BuildUnrefined(fits, fitCount, out) || BuildRefined(fits, fitCount, out);
    }

    // The grid through the outline as fitted, one map split over the
    // regions; kept only when its frame reads (nearly) clean.
    bool BuildUnrefined(const std::array<SymbolFit, 2>& fits, int fitCount, LocatedSymbol& out)
    {
        const SymbolFit& fit = fits[0];
        const SizeEntry& e = sizes[fit.slot];
        RegionMaps maps;
        SplitFrame(e, fit.corners, maps);
        SampleGreys(state.image, e, maps, state.greys);
        if (FrameContrast(state.greys, e, darkInk) < kMinContrast)
            return false;
        if (!ThresholdPrimary(e, maps, true, kMinUnrefinedAgreement, out))
            return false;
        Place(fit.corners, fit.slot, out);
        out.alternativeCount = 0;
        AddMirrored(fit.slot, out);
        out.unrefined = true;
        out.outline = fit.corners;
        KeepNeighbour(fits, fitCount, out);
        return true;
    }

    // Corners refined on the fixed pattern, regions that need it mapped on
    // their own, and the alternative grids.
    bool BuildRefined(const std::array<SymbolFit, 2>& fits, int fitCount, LocatedSymbol& out)
    {
        const SymbolFit& fit = fits[0];
        const SizeEntry& e = sizes[fit.slot];
        out.unrefined = false;
        std::array<PointF, 4> frame = fit.corners;
        const double pitch = MeanPitch(frame, e);
        const ModuleRect whole{0, 0, e.rows, e.columns};
        RefineCorners(state.image, whole, e, darkInk, pitch, frame);
        const double contrast = MeasureFrame(state.image, frame, whole, e, darkInk).Contrast();
        if (contrast < kMinContrast)
            return false;

        // A region whose frame shows nearly the symbol's contrast through the
        // symbol's map lies where that map puts it; the others (bends,
        // perspective the outline did not show) get a map of their own.
        RegionMaps maps;
        SplitFrame(e, frame, maps);
        if (maps.count > 1)
            for (int i = 0; i < maps.count; ++i)
                if (MeasureFrame(state.image, maps.corners[i], maps.parts[i], e, darkInk).Contrast() <
                    kRegionRefineShare * contrast)
                    RefineCorners(state.image, maps.parts[i], e, darkInk, pitch, maps.corners[i]);
        SampleGreys(state.image, e, maps, state.greys);
        if (!ThresholdPrimary(e, maps, true, kMinFrameAgreement, out))
            return false;

        Place(frame, fit.slot, out);

        // Alternatives, cheapest first.
        out.alternativeCount = 0;
        GridChoice* alt = &out.alternatives[0];
        alt->variant = GridVariant::OtherThreshold;
        alt->slot = fit.slot;
        alt->tableIndex = e.tableIndex;
        ThresholdGrid(e, maps, state.greys, darkInk, false, alt->grid);
        if (alt->grid.cells != out.grid.cells)
            ++out.alternativeCount;

        alt = &out.alternatives[static_cast<size_t>(out.alternativeCount)];
        alt->variant = GridVariant::SingleMap;
        alt->slot = fit.slot;
        alt->tableIndex = e.tableIndex;
        SplitFrame(e, maps.count > 1 ? frame : fit.corners, maps);
        SampleGreys(state.image, e, maps, state.greys);
        ThresholdGrid(e, maps, state.greys, darkInk, true, alt->grid);
        if (alt->grid.cells != out.grid.cells)
            ++out.alternativeCount;

        AddMirrored(fit.slot, out);
        AddSurface(fit.slot, frame, out);
        KeepNeighbour(fits, fitCount, out);
        return true;
    }

private:
    // A symbol of several regions bent under perspective: the refined frame
    // still leaves modules off where the surface curves away, so one more
    // grid takes the module centres from the timing transitions of every
    // region's timing row and column (SurfaceGrid.h), or from the outer
    // timing sides alone when no inner line can be measured.
    void AddSurface(int slot, const std::array<PointF, 4>& frame, LocatedSymbol& out)
    {
        const SizeEntry& e = sizes[slot];
        if (e.RegionsDown() * e.RegionsAcross() <= 1 || out.alternativeCount >= LocatedSymbol::kMaxAlternatives)
            return;
        SymbolFit& fit = state.bent;
        fit.corners = frame;
        fit.curved = false;
        ProjectiveMap map;
        if (!map.Set(e.columns, e.rows, frame) ||
            ScoreUneven(state.image, e, darkInk, [&](double u, double v) { return map.Apply(u, v); }, fit) <
                kMinFrameAgreement)
            return;
        if (!SampleSurface(state.image, e, darkInk, fit, state.greys))
            SampleWarped(state.image, e, fit, state.greys);
        if (FrameContrast(state.greys, e, darkInk) < kMinContrast)
            return;
        RegionMaps maps;
        SplitFrame(e, frame, maps);
        GridChoice& alt = out.alternatives[static_cast<size_t>(out.alternativeCount)];
        ThresholdGrid(e, maps, state.greys, darkInk, false, alt.grid);
        if (FrameAgreement(alt.grid, e) < kMinFrameAgreement || alt.grid.cells == out.grid.cells)
            return;
        alt.variant = GridVariant::FollowsSurface;
        alt.slot = slot;
        alt.tableIndex = e.tableIndex;
        ++out.alternativeCount;
    }

    // The primary grid from the greys sampled last (see ThresholdGrid for
    // byFrame); false when less than `minAgreement` of its fixed modules read right.
    bool ThresholdPrimary(const SizeEntry& e, const RegionMaps& maps, bool byFrame, double minAgreement,
                          LocatedSymbol& out) const
    {
        ThresholdGrid(e, maps, state.greys, darkInk, byFrame, out.grid);
        out.frameAgreement = FrameAgreement(out.grid, e);
        return out.frameAgreement >= minAgreement;
    }

    // A square symbol's frame reads alike both ways round: its mirror image
    // is one more grid (a copy, nothing sampled).
    void AddMirrored(int slot, LocatedSymbol& out) const
    {
        const SizeEntry& e = sizes[slot];
        if (e.rows != e.columns)
            return;
        GridChoice* alt = &out.alternatives[static_cast<size_t>(out.alternativeCount++)];
        alt->variant = GridVariant::Mirrored;
        alt->slot = slot;
        alt->tableIndex = e.tableIndex;
        alt->grid.rows = e.rows;
        alt->grid.columns = e.columns;
        alt->grid.cells.resize(out.grid.cells.size());
        // Read the other way round, module (r, c) is the one at (n-1-c, n-1-r).
        const int n = e.rows;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                alt->grid.cells[static_cast<size_t>(r) * n + c] = out.grid.At(n - 1 - c, n - 1 - r);
    }

    // The neighbour size costs a refinement of its own: it is built only
    // when the symbol's own grids do not correct (NeighbourAlternative).
    void KeepNeighbour(const std::array<SymbolFit, 2>& fits, int fitCount, LocatedSymbol& out) const
    {
        out.hasNeighbour = fitCount > 1 && fits[1].timingMatch >= kMinNeighbourMatch;
        if (out.hasNeighbour) {
            out.neighbourSlot = fits[1].slot;
            out.neighbourSize = sizes[fits[1].slot];
            out.neighbourOutline = fits[1].corners;
        }
    }

    // Where the symbol lies and what size it is.
    void Place(const std::array<PointF, 4>& frame, int slot, LocatedSymbol& out) const
    {
        const SizeEntry& e = sizes[slot];
        out.corners = frame;
        out.rows = e.rows;
        out.columns = e.columns;
        out.slot = slot;
        out.size = e;
        out.tableIndex = e.tableIndex;
        out.lightOnDark = !darkInk;
        out.mirrored = SignedArea(frame) < 0;
        out.modulePitch = MeanPitch(frame, e);
    }

    // A symbol whose modules are spaced unevenly: one grid at the centres its
    // timing sides measured, and on a symbol of several regions one that
    // follows the alignment lines inside it too (SurfaceGrid.h); the one
    // whose frame reads better is the primary grid, the other an
    // alternative. Each region is split into ink and ground by its own
    // samples (the frame's levels come from the same uneven grid).
    bool BuildWarped(const SymbolFit& fit, LocatedSymbol& out)
    {
        const SizeEntry& e = sizes[fit.slot];
        RegionMaps maps;
        SplitFrame(e, fit.corners, maps);
        out.alternativeCount = 0;
        // The surface grid is built in the first alternative's place.
        GridChoice& other = out.alternatives[0];
        double otherAgreement = -1;
        if (SampleSurface(state.image, e, darkInk, fit, state.greys) &&
            FrameContrast(state.greys, e, darkInk) >= kMinContrast) {
            ThresholdGrid(e, maps, state.greys, darkInk, false, other.grid);
            otherAgreement = FrameAgreement(other.grid, e);
        }
        SampleWarped(state.image, e, fit, state.greys);
        const bool even = FrameContrast(state.greys, e, darkInk) >= kMinContrast &&
                          ThresholdPrimary(e, maps, false, kMinFrameAgreement, out);
        if (!even) {
            if (otherAgreement < kMinFrameAgreement)
                return false;
            out.frameAgreement = -1;   // the even grid is no alternative
        }
        if (otherAgreement >= kMinFrameAgreement) {
            other.variant = GridVariant::FollowsSurface;
            other.slot = fit.slot;
            other.tableIndex = e.tableIndex;
            if (!even || otherAgreement > out.frameAgreement) {
                std::swap(other.grid, out.grid);
                std::swap(otherAgreement, out.frameAgreement);
                other.variant = GridVariant::SingleMap;
            }
            if (otherAgreement >= kMinFrameAgreement && other.grid.cells != out.grid.cells)
                out.alternativeCount = 1;
        }
        Place(fit.corners, fit.slot, out);
        out.unrefined = false;
        out.hasNeighbour = false;
        return true;
    }

    DetectorWork::State& state;
    const SizeCatalogue& sizes;
    bool darkInk;
};

}  // namespace

namespace {

// Calls onStart(x) for every ink pixel of row y that follows ground (or the
// picture's left edge) and is on no border of this polarity traced so far,
// until it answers false. A block without an edge is one colour throughout:
// it is passed in one step.
template <typename OnStart>
bool ScanRow(const PreparedImage& im, int y, bool darkInk, std::uint8_t traced, OnStart&& onStart)
{
    const std::uint8_t* luma = im.Row(y);
    const std::uint8_t* marks = &im.marks[static_cast<size_t>(y) * im.width];
    const std::int16_t* thresholds = &im.threshold[static_cast<size_t>(y >> kBlockShift) * im.blocksAcross];
    bool groundBefore = true;
    for (int bx = 0; bx < im.blocksAcross; ++bx) {
        const int x0 = bx << kBlockShift, x1 = std::min(im.width, x0 + kBlock);
        const int t = thresholds[bx];
        if (t <= 0 || t >= 256) {
            const bool ink = (t >= 256) == darkInk;
            if (ink && groundBefore && !(marks[x0] & traced) && !onStart(x0))
                return false;
            groundBefore = !ink;
            continue;
        }
        // The block's pixels as ink bits (bit i: pixel x0 + i), then only the
        // starts are visited: on a busy picture the colour of the next pixel
        // cannot be guessed, so testing pixel by pixel mispredicts often.
        unsigned ink = 0;
        for (int i = 0; i < x1 - x0; ++i)
            ink |= static_cast<unsigned>((luma[x0 + i] < t) == darkInk) << i;
        unsigned starts = ink & ~((ink << 1) | (groundBefore ? 0u : 1u));
        while (starts) {
            const int x = x0 + std::countr_zero(starts);
            if (!(marks[x] & traced) && !onStart(x))
                return false;
            starts &= starts - 1;
        }
        groundBefore = !((ink >> (x1 - x0 - 1)) & 1u);
    }
    return true;
}

// The i-th of `count` scan rows in the order they are scanned: from the
// middle of the picture outward, alternately below and above. A symbol is
// most often near the middle, and a read that needs one symbol ends there.
int CentreOutward(int i, int count)
{
    const int middle = count / 2;
    const int below = middle, above = count - 1 - middle;   // rows on either side
    const int paired = 2 * std::min(below, above);
    if (i == 0)
        return middle;
    if (i <= paired)
        return i % 2 ? middle - (i + 1) / 2 : middle + i / 2;
    // One side is done: the rest of the other, outward.
    const int beyond = i - paired + std::min(below, above);
    return below > above ? middle - beyond : middle + beyond;
}

DetectorOutcome Detect(const DetectorOptions& options, DetectorWork::State& s, Clock::time_point start)
{
    DetectorOutcome outcome;
    const auto deadline = start + std::chrono::milliseconds(options.timeLimitMs);
    auto late = [&] { return options.timeLimitMs > 0 && Clock::now() > deadline; };
    PreparedImage& im = s.image;
    const SizeCatalogue& sizes = options.sizes ? *options.sizes : s.classicSizes;
    const double minModule = std::max(1.0, options.minModuleSize);
    // The smallest symbol side (8 modules) must be crossed by at least three scan rows.
    const double minSide = 8 * minModule;
    const int stride = std::clamp(static_cast<int>(minSide / 3), 1, 16);
    // The longest border a symbol filling the picture can have. A symbol's
    // outline is not its frame: it enters through every light timing module
    // and follows the light channels behind it deep into the data, and on a
    // large symbol (64 x 64 modules and more) whose dark modules meet
    // nowhere, not even at corners (ink loss, blur, JPEG), those channels
    // reach most of its modules. Such outlines measured up to 6.4 times the
    // picture's half-perimeter with the symbol covering 70 % of the picture's
    // side; twice that leaves room for one that fills it. Longer borders
    // (the largest regions of busy clutter) are followed and marked, not kept.
    const int maxPoints = 12 * (im.width + im.height) + 64;
    const int minPoints = static_cast<int>(2.5 * minSide);
    s.border.reserve(static_cast<size_t>(maxPoints));
    const int maxSymbols = std::max(0, options.maxSymbols);

    bool stopped = false;   // the sink has what it needs
    for (int polarity = 0; polarity < 2 && s.count < maxSymbols && !outcome.timedOut && !stopped; ++polarity) {
        const bool darkInk = polarity == 0;
        if ((darkInk && !options.darkOnLight) || (!darkInk && !options.lightOnDark))
            continue;
        const std::uint8_t traced = darkInk ? kTracedDark : kTracedLight;
        const int rows = (im.height - stride / 2 + stride - 1) / stride;
        for (int i = 0; i < rows; ++i) {
            const int y = stride / 2 + CentreOutward(i, rows) * stride;
            if (late()) {
                outcome.timedOut = true;
                break;
            }
            const bool goOn = ScanRow(im, y, darkInk, traced, [&](int x) {
                const PointF here{x + 0.5, y + 0.5};
                if (s.found.Contain(here))
                    return true;
                if (!TraceBorder(im, x, y, darkInk, maxPoints, s.border) ||
                    static_cast<int>(s.border.size()) < minPoints)
                    return true;
                // A border around a symbol found already (the ground around
                // it, traced in the other polarity) would make that symbol
                // again, which is dropped below: it is dropped before the
                // fits, which cost many times the tracing.
                if (!s.found.Empty() && AroundFound(s.border, s.found))
                    return true;
                BorderQuad quad;
                std::array<SymbolFit, 2> fits;
                int fitCount = 0;
                if (FitQuad(im, darkInk, s.border, minSide, quad))
                    fitCount = MatchSize(im, quad, darkInk, sizes, minModule, fits, s.count == 0);
                // An outline that is no quadrilateral, or whose frame no size
                // fits surely, may be a bent symbol's: a curved frame whose
                // timing sides count out a size exactly goes first.
                if (fitCount == 0 || fits[0].timingMatch < kSureTimingMatch) {
                    SymbolFit& bent = s.bent;
                    if (LocateBent(im, darkInk, s.border, quad, sizes, minModule, bent) &&
                        (fitCount == 0 || bent.timingMatch >= kPreferBentShare)) {
                        fits[0] = bent;
                        fitCount = 1;
                    }
                }
                if (fitCount == 0)
                    return true;
                ++outcome.candidates;
                if (late()) {
                    outcome.timedOut = true;
                    return false;
                }
                if (s.symbols.size() <= static_cast<size_t>(s.count))
                    s.symbols.resize(static_cast<size_t>(s.count) + 1);
                LocatedSymbol& symbol = s.symbols[static_cast<size_t>(s.count)];
                SymbolBuilder builder(s, sizes, darkInk);
                if (!builder.Build(fits, fitCount, symbol))
                    return true;
                // The same symbol again (from another border of it) is not a new one.
                const PointF centre =
                    0.25 * (symbol.corners[0] + symbol.corners[1] + symbol.corners[2] + symbol.corners[3]);
                if (s.found.Contain(centre))
                    return true;
                s.found.Add(symbol.corners);
                ToView(im, symbol.corners);
                ++s.count;
                if (options.sink && !options.sink->Found(symbol))
                    stopped = true;
                return s.count < maxSymbols && !stopped;
            });
            if (!goOn)
                break;
        }
    }
    outcome.found = s.count;
    return outcome;
}

}  // namespace

DetectorOutcome DetectSymbols(const CDib& dib, const DetectorOptions& options, DetectorWork& work)
{
    const auto start = Clock::now();
    DetectorWork::State& s = work.Inner();
    s.count = 0;
    s.found.Clear();
    const CRect roi = options.roi.right > options.roi.left && options.roi.bottom > options.roi.top ? options.roi
                                                                                                  : dib.GetRoi();
    if (!PrepareImage(dib, roi, s.image))
        return {};
    return Detect(options, s, start);
}

DetectorOutcome DetectSymbols(const GreyView& view, const DetectorOptions& options, DetectorWork& work)
{
    const auto start = Clock::now();
    DetectorWork::State& s = work.Inner();
    s.count = 0;
    s.found.Clear();
    if (!PrepareImage(view, options.roi, s.image))
        return {};
    return Detect(options, s, start);
}

const LocatedSymbol* RefinedSymbol(DetectorWork& work, const LocatedSymbol& symbol)
{
    if (!symbol.unrefined)
        return nullptr;
    DetectorWork::State& s = work.Inner();
    // The sizes of the symbol's fits, in a catalogue of their own.
    SizeCatalogue sizes;
    std::array<SymbolFit, 2> fits;
    if (!sizes.Add(symbol.size))
        return nullptr;
    fits[0].corners = symbol.outline;
    fits[0].slot = 0;
    int fitCount = 1;
    if (symbol.hasNeighbour && sizes.Add(symbol.neighbourSize)) {
        fits[1].corners = symbol.neighbourOutline;
        fits[1].slot = 1;
        // It passed the neighbour's timing test when the symbol was located.
        fits[1].timingMatch = kMinNeighbourMatch;
        fitCount = 2;
    }
    LocatedSymbol& out = s.refined;
    SymbolBuilder builder(s, sizes, !symbol.lightOnDark);
    if (!builder.BuildRefined(fits, fitCount, out))
        return nullptr;
    // Back to the slots of the catalogue the symbol was found with (every
    // alternative built here is of the symbol's own size).
    out.slot = symbol.slot;
    for (int i = 0; i < out.alternativeCount; ++i)
        out.alternatives[static_cast<size_t>(i)].slot = symbol.slot;
    out.neighbourSlot = symbol.neighbourSlot;
    ToView(s.image, out.corners);
    return &out;
}

const GridChoice* NeighbourAlternative(DetectorWork& work, const LocatedSymbol& symbol)
{
    if (!symbol.hasNeighbour)
        return nullptr;
    DetectorWork::State& s = work.Inner();
    const SizeEntry& n = symbol.neighbourSize;
    const bool darkInk = !symbol.lightOnDark;
    std::array<PointF, 4> other = symbol.neighbourOutline;
    RefineCorners(s.image, {0, 0, n.rows, n.columns}, n, darkInk, MeanPitch(other, n), other);
    RegionMaps maps;
    SplitFrame(n, other, maps);
    SampleGreys(s.image, n, maps, s.greys);
    GridChoice& alt = s.neighbour;
    alt.variant = GridVariant::NeighbourSize;
    alt.slot = symbol.neighbourSlot;
    alt.tableIndex = n.tableIndex;
    ThresholdGrid(n, maps, s.greys, darkInk, true, alt.grid);
    return FrameAgreement(alt.grid, n) >= kMinFrameAgreement ? &alt : nullptr;
}

}  // namespace dorvane::detector
