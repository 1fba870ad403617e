// A detector for photographs and scans: finds every Data Matrix symbol in a
// picture and samples its module grid, without decoding. It reads the picture
// once into luminance and a local binarisation, follows the borders of dark
// and light regions, fits a quadrilateral to each border that may be a
// symbol's outline, finds the symbol's size from its timing pattern, refines
// the grid on the fixed pattern of every data region and samples every module
// on the grey image. Several symbols per picture. A symbol whose frame reads
// cleanly through its outline as fitted comes with that grid alone: most
// symbols correct from it, and the refinement and the alternatives cost more
// than the rest of the read, so they are built on request (RefinedSymbol).
// Every other symbol comes refined, with a short list of alternative grids to
// try when the primary one does not correct; the grid of the next likely
// size is built on request only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "../interface/CDib.h"
#include "Geometry.h"
#include "GreyView.h"
#include "SizeCatalogue.h"

namespace dorvane::detector {

struct LocatedSymbol;

// Takes each symbol as soon as it is found. A caller that needs only one
// symbol decodes it there and stops the scan, so that the rest of the picture
// costs nothing once a symbol reads.
class SymbolSink {
public:
    virtual ~SymbolSink() = default;
    // False ends the read after this symbol.
    virtual bool Found(const LocatedSymbol& symbol) = 0;
};

struct DetectorOptions {
    double minModuleSize = 1.5;      // pixels; smaller symbols are not looked for
    int timeLimitMs = 1000;          // 0: none
    int maxSymbols = 10;             // stop after this many symbols
    bool darkOnLight = true;         // look for dark symbols on light ground
    bool lightOnDark = true;         // and for light symbols on dark ground
    CRect roi = {0, 0, 0, 0};        // empty: the view's own region of interest (a grey buffer: all of it)
    // The sizes looked for; null: the 30 sizes of the decoder's table.
    const SizeCatalogue* sizes = nullptr;
    SymbolSink* sink = nullptr;      // told of each symbol found, may end the read
};

// The modules of a whole symbol, finder and timing included, row 0 at the top
// (the timing row), column 0 at the left (the solid column): 1 is a module in
// the ink colour, 0 one in the ground colour.
struct ModuleGrid {
    int rows = 0;
    int columns = 0;
    std::vector<std::uint8_t> cells;   // row-major; keeps its capacity from read to read

    std::uint8_t At(int row, int column) const { return cells[static_cast<size_t>(row) * columns + column]; }
};

// Copies the data modules (the frames of all regions left out) into `out`, row
// by row, in the layout of the decoder's mapping matrix. Answers the number of
// cells written, or -1 when the grid is not of this size or `capacity` is short.
int ExtractMapping(const ModuleGrid& grid, const SizeEntry& size, std::uint8_t* out, int capacity);

// How an alternative grid differs from the primary one.
enum class GridVariant {
    Primary,
    OtherThreshold,   // one threshold per region from all its samples, not from its frame
    SingleMap,        // one map for the whole symbol instead of one per region, the unrefined outline, or
                      // (unevenly spaced modules) one spacing per axis from the outer timing sides
    NeighbourSize,    // the size whose timing pattern matched second best
    Mirrored,         // a square symbol read as its mirror image: its frame looks alike both ways
    FollowsSurface,   // module centres measured along every region's timing row and column (a bend)
};

struct GridChoice {
    GridVariant variant = GridVariant::Primary;
    int slot = -1;                 // size catalogue slot
    int tableIndex = -1;           // row of the decoder's size table, -1 for a size the caller added
    ModuleGrid grid;
};

struct LocatedSymbol {
    // Sub-pixel corners in the view's coordinates: 0 the far end of the solid
    // column, 1 where the two solid sides meet, 2 the far end of the solid row,
    // 3 where the two timing sides meet.
    std::array<PointF, 4> corners;
    int rows = 0;
    int columns = 0;
    int slot = -1;
    int tableIndex = -1;
    bool lightOnDark = false;
    // The symbol is seen as its mirror image. A square symbol's frame cannot
    // tell: it is taken as unmirrored, and the Mirrored alternative holds the other reading.
    bool mirrored = false;
    double modulePitch = 0;        // pixels, mean over the four sides
    double frameAgreement = 0;     // share of fixed-pattern modules sampled right
    SizeEntry size;
    ModuleGrid grid;               // the primary grid
    // The grid was sampled through the outline as fitted, without refining
    // its corners, and the only alternative is a square's mirror image:
    // RefinedSymbol builds the refined symbol from `outline` (local pixel
    // coordinates) when asked.
    bool unrefined = false;
    std::array<PointF, 4> outline;
    static constexpr int kMaxAlternatives = 4;
    std::array<GridChoice, kMaxAlternatives> alternatives;
    int alternativeCount = 0;
    // The size whose timing pattern matched second best, when it matched
    // clearly: its grid, to try after all the alternatives above, costs a
    // corner refinement, so NeighbourAlternative builds it only when asked.
    bool hasNeighbour = false;
    int neighbourSlot = -1;
    SizeEntry neighbourSize;
    std::array<PointF, 4> neighbourOutline;   // unrefined, in the detector's local pixel coordinates
};

struct DetectorOutcome {
    int found = 0;
    bool timedOut = false;
    int candidates = 0;            // outlines that reached the size match
};

// Storage of a read, kept by the caller and reused: after the first reads of
// a picture size a read allocates nothing. Not shared between threads.
class DetectorWork {
public:
    DetectorWork();
    ~DetectorWork();
    DetectorWork(const DetectorWork&) = delete;
    DetectorWork& operator=(const DetectorWork&) = delete;

    // The symbols of the last read, in the order they were found.
    const LocatedSymbol* begin() const;
    const LocatedSymbol* end() const;
    int Count() const;
    const LocatedSymbol& operator[](int i) const;

    struct State;
    State& Inner() { return *state; }

private:
    std::unique_ptr<State> state;
};

// Finds the symbols in the view. The view must stay attached for the call only.
DetectorOutcome DetectSymbols(const CDib& dib, const DetectorOptions& options, DetectorWork& work);
// The same for an 8-bit grey buffer, read in place (no copy); an empty
// `options.roi` takes the whole picture.
DetectorOutcome DetectSymbols(const GreyView& view, const DetectorOptions& options, DetectorWork& work);

// The refined reading of an `unrefined` symbol of the last read of `work` (or
// of one being handed to the sink): its corners refined on its fixed pattern,
// one map per region where needed, the primary grid and its alternatives, as
// the detector builds a symbol whose outline does not read cleanly. Null when
// the symbol is refined already or the refined frame is no symbol's. Built on
// the last read's picture, which must still be attached; kept in `work` until
// the next call.
const LocatedSymbol* RefinedSymbol(DetectorWork& work, const LocatedSymbol& symbol);

// The NeighbourSize alternative of `symbol`, a symbol of the last read of
// `work` (or one being handed to the sink): refined and sampled now, on the
// last read's picture, which must still be attached. Null when the symbol has
// no such size or its grid does not show a symbol's frame. The grid is kept in
// `work` until the next call.
const GridChoice* NeighbourAlternative(DetectorWork& work, const LocatedSymbol& symbol);

}  // namespace dorvane::detector
