// Effort 2: the photo detector as the source of symbols. It locates every
// symbol of the picture at once and samples each one's module grid; the
// driver reads the codewords of each grid (then of its alternatives when
// correction fails), accepts a read only under the Reed-Solomon margin, and
// writes the first symbol into the caller's record, each further one (for
// ReadAll) into a record of its own.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "../decoding/DecodeData.h"
#include "../decoding/SymbolTable.h"
#include "PhotoBudget.h"
#include "PhotoPicture.h"
#include "ReadState.h"

namespace dm::reader {

namespace det = dorvane::detector;

namespace {

// Modules of 1.5 pixels are the smallest the detector samples reliably.
constexpr double kPhotoMinModule = 1.5;
// A picture up to this many pixels of region of interest is small enough
// for the classic chain to look at when the detector saw nothing there: it
// costs a few milliseconds at most, and keeps every symbol the chain reads.
constexpr long long kSmallPicturePixels = 400LL * 300LL;
// A forced size must show in the symbol's fixed pattern this clearly.
constexpr double kForcedFrameAgreement = 0.9;

// For an extension size, the ECC200 sizes with as many modules along one
// side and more along the other, fewest added first (at most two; -1 where
// there are fewer).
std::array<int, 2> WiderAlongOneSide(int index)
{
    std::array<int, 2> found{-1, -1};
    if (index < kSymbolSizeCount || index >= kTableSizeCount)
        return found;
    const SymbolAttributes& from = kSymbolTable[index];
    std::vector<std::pair<int, int>> wider;   // modules added, table row
    for (int i = 0; i < kSymbolSizeCount; ++i) {
        const SymbolAttributes& to = kSymbolTable[i];
        if (to.rows == from.rows && to.columns > from.columns)
            wider.push_back({to.columns - from.columns, i});
        else if (to.columns == from.columns && to.rows > from.rows)
            wider.push_back({to.rows - from.rows, i});
    }
    std::stable_sort(wider.begin(), wider.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 0; k < found.size() && k < wider.size(); ++k)
        found[k] = wider[k].second;
    return found;
}

// Symbols of one picture whose areas are kept to skip a second reading, and
// the most symbols ReadAll locates: a rack of sample tubes shows 24 to 96.
constexpr int kMaxPhotoSymbols = 128;

// Where a picture's modules may be as small as one pixel, the detector also
// reads it enlarged kEnlarge times, when the region of interest is at most
// kEnlargePixels: a few hundred thousand pixels at most, and only when
// nothing was read at the picture's own size.
constexpr long long kEnlargePixels = 160LL * 160LL;

// Where the detector's coordinates lie in the picture: p * scale + offset.
struct PhotoPlace {
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;
    det::PointF At(det::PointF p) const { return {p.x * scale + offsetX, p.y * scale + offsetY}; }
};

Quad QuadOf(const det::LocatedSymbol& s, const PhotoPlace& place)
{
    Quad q;
    for (size_t k = 0; k < 4; ++k) {
        const det::PointF p = place.At(s.corners[k]);
        q[k] = {p.x, p.y};
    }
    return q;
}

// The detector's sink as a call.
template <class OnFound>
class SinkOf : public det::SymbolSink {
public:
    explicit SinkOf(OnFound& onFound) : onFound(onFound) {}
    bool Found(const det::LocatedSymbol& symbol) override { return onFound(symbol); }

private:
    OnFound& onFound;
};

}  // namespace

// A read of one grid that passed: its codewords' outcome and its text in
// trialText.
struct ReadState::PhotoTrial {
    PhotoPlace Place;
    // Where the grid that read lies: the located symbol's outline, or its
    // refined frame when the grid came from the refinement.
    std::array<det::PointF, 4> Corners;
    double ModulePitch = 0;
    int TableIndex = -1;
    decoding::CodewordRead Read;
    decoding::DecodedText Decoded;
    int Fnc1 = -1;
};

bool ReadState::PhotoCostsLittle() const
{
    return PixelsIn(image->GetRoi()) <= kSmallPicturePixels;
}

bool ReadState::DecodeGrid(const det::ModuleGrid& grid, int tableIndex, int fnc1, PhotoTrial& trial)
{
    if (tableIndex < 0 || tableIndex >= kTableSizeCount)
        return false;
    const SymbolAttributes& a = kSymbolTable[tableIndex];
    const det::SizeEntry size{a.rows, a.columns, a.regionRows, a.regionColumns, tableIndex};
    const int mapRows = MappingRows(a), mapColumns = MappingColumns(a);
    const size_t cells = static_cast<size_t>(mapRows) * static_cast<size_t>(mapColumns);
    if (mapping.size() < cells)
        mapping.resize(cells);
    if (det::ExtractMapping(grid, size, mapping.data(), static_cast<int>(mapping.size())) != static_cast<int>(cells))
        return false;
    modules.Resize(mapColumns, mapRows);
    for (int y = 0; y < mapRows; ++y)
        for (int x = 0; x < mapColumns; ++x)
            modules.SetAt(x, y, mapping[static_cast<size_t>(y) * static_cast<size_t>(mapColumns) + static_cast<size_t>(x)]);
    const size_t words = static_cast<size_t>(CodewordBufferSize(a));
    if (codewords.size() < words)
        codewords.resize(words);
    std::memset(codewords.data(), 0, words);
    trial.Read = decoding::ReadCodewords(modules, a.rows, a.columns, {codewords.data(), words});
    if (!PassesMargin(tableIndex, trial.Read))
        return false;
    trial.TableIndex = tableIndex;
    trial.Fnc1 = fnc1;
    trial.Decoded = decoding::DecodeData({codewords.data(), static_cast<size_t>(DataCodewordCount(tableIndex))},
                                         trial.Fnc1, trialText.data(), Record::kTextCapacity);
    // Data that do not decode are no proof of a symbol.
    return trial.Decoded.Result == ReadStatus::Ok;
}

// The primary grid and its alternatives; for a symbol located unrefined,
// then the refined symbol's grid and alternatives (less those read already);
// last the neighbouring size.
bool ReadState::DecodeLocated(const det::LocatedSymbol& s, int fnc1, PhotoTrial& trial)
{
    const bool forced = !record->AutoSize();
    if (forced && s.frameAgreement < kForcedFrameAgreement)
        return false;
    trial.Corners = s.corners;
    trial.ModulePitch = s.modulePitch;
    const det::LocatedSymbol* refined = nullptr;
    // Whether the grid was read already, as one of the unrefined symbol's.
    auto readBefore = [&](const det::ModuleGrid& grid, int tableIndex) {
        if (!refined || tableIndex != s.tableIndex)
            return false;
        if (grid.cells == s.grid.cells)
            return true;
        for (int i = 0; i < s.alternativeCount; ++i)
            if (grid.cells == s.alternatives[static_cast<size_t>(i)].grid.cells)
                return true;
        return false;
    };
    auto readGrids = [&](const det::LocatedSymbol& from) {
        if (!readBefore(from.grid, from.tableIndex) && DecodeGrid(from.grid, from.tableIndex, fnc1, trial))
            return true;
        for (int i = 0; i < from.alternativeCount; ++i) {
            if (limit.Expired())
                return false;
            const det::GridChoice& alt = from.alternatives[static_cast<size_t>(i)];
            if (!readBefore(alt.grid, alt.tableIndex) && DecodeGrid(alt.grid, alt.tableIndex, fnc1, trial))
                return true;
        }
        return false;
    };
    if (readGrids(s))
        return true;
    if (s.unrefined) {
        if (limit.Expired())
            return false;
        refined = det::RefinedSymbol(photoWork, s);
        if (!refined || (forced && refined->frameAgreement < kForcedFrameAgreement))
            return false;
        trial.Corners = refined->corners;
        trial.ModulePitch = refined->modulePitch;
        if (readGrids(*refined))
            return true;
    }
    // Last, the neighbouring size: the detector builds its grid only now.
    if (limit.Expired())
        return false;
    const det::GridChoice* neighbour = det::NeighbourAlternative(photoWork, refined ? *refined : s);
    return neighbour && DecodeGrid(neighbour->grid, neighbour->tableIndex, fnc1, trial);
}

// A bent symbol (a label around a bottle, a mark on a tube) is located at
// its size, but the modules bunch up where the surface turns away, and no
// grid through its corners or a fitted frame lands on them. The timing
// sides show where they went: the chain's fallback measures each module's
// transitions along them and samples through those centres, which follows a
// bend along either side. That read at the located size, under the same
// margin, found 15 of the rendered bent and curved symbols of two seeds that
// the detector's grids missed, at a fraction of the chain's budget after it.
bool ReadState::ResampleLocated(const det::LocatedSymbol& s, const Quad& quad, int fnc1, PhotoTrial& trial)
{
    if (s.tableIndex < 0 || limit.Expired() || (!record->AutoSize() && s.frameAgreement < kForcedFrameAgreement))
        return false;
    const sampling::SymbolImage symbol = {image, s.lightOnDark ? 1 : -1, samplerSettings.Contrast};
    const sampling::PointD start[4] = {quad[0], quad[1], quad[2], quad[3]};
    trialFnc1 = fnc1;
    ResampledRead sampled;
    int index = s.tableIndex;
    bool read = false;
    // Bent round a cylinder, a symbol's modules bunch up towards the edges
    // that turn away: the timing side along such an edge is too thin for the
    // detector's count, which then names the extension size with the other
    // side's count (26 x 40 for a 40 x 40 bent 40 degrees, 20 x 36 for a
    // 36 x 36). The ECC200 sizes it may be are sampled through the timing
    // sides too. The count chose which side holds the rows too: a square first
    // the other way round, through the measured transitions only (three of
    // the four rendered bends read that way, none on the plain grid), then
    // as located. These go before the located extension size: over seven
    // seeds of the rendered classes, no symbol located at an extension size
    // that has such ECC200 sizes read at that size here, while 2x2 symbols
    // bent 40 degrees and more, or under perspective and bend, read at the
    // wider one. A size the caller set stays.
    if (record->AutoSize())
        for (const int wider : WiderAlongOneSide(s.tableIndex)) {
            if (read || wider < 0 || limit.Expired())
                break;
            index = wider;
            const SymbolAttributes& a = kSymbolTable[index];
            if (a.rows == a.columns) {
                // The same corners, rows and columns exchanged.
                const sampling::PointD turned[4] = {quad[2], quad[1], quad[0], quad[3]};
                read = SampleAtSize(index, symbol, turned, sampled, false) == ReadStatus::Ok;
            }
            if (!read && !limit.Expired())
                read = SampleAtSize(index, symbol, start, sampled) == ReadStatus::Ok;
        }
    if (!read && !limit.Expired()) {
        index = s.tableIndex;
        read = SampleAtSize(index, symbol, start, sampled) == ReadStatus::Ok;
    }
    if (!read)
        return false;
    trial.Place = {};
    for (size_t k = 0; k < 4; ++k)
        trial.Corners[k] = {sampled.Corners[k].x, sampled.Corners[k].y};
    trial.ModulePitch = std::min(sampled.PitchAcross, sampled.PitchDown);
    trial.TableIndex = index;
    trial.Read = sampled.Read;
    trial.Decoded = sampled.Decoded;
    trial.Fnc1 = trialFnc1;
    return true;
}

void ReadState::WritePhotoRead(Record& target, const PhotoTrial& trial)
{
    const SymbolAttributes& a = kSymbolTable[trial.TableIndex];
    CPoint corners[4];
    for (size_t k = 0; k < 4; ++k) {
        const det::PointF p = trial.Place.At(trial.Corners[k]);
        corners[k] = {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
    }
    target.SetCorners(corners);
    const int pitch = static_cast<int>(trial.ModulePitch * trial.Place.scale * 1000 + 0.5);
    target.SetModuleSize({pitch, pitch});
    target.SetSize({a.columns, a.rows});
    target.SetErrorCount(trial.Read.ErrorCount);
    std::memcpy(target.Text(), trialText.data(), static_cast<size_t>(trial.Decoded.Length) + 1);
    target.SetTextLength(trial.Decoded.Length);
    target.Fnc1() = trial.Fnc1;
    target.RaiseProgress(kDataDecoded);
    target.SetError(ReadStatus::Ok);
}

ReadStatus ReadState::ScanPhotos(CcDMCode& code, std::vector<std::unique_ptr<CcDMCode>>* all,
                                 PhotoScan& scan)
{
    const std::int64_t scanStart = TimeLimit::ThreadCpuNow();
    scan = {};
    if (limit.Expired()) {
        record->SetError(ReadStatus::TimedOut);
        return ReadStatus::TimedOut;
    }
    det::DetectorOptions options;
    options.minModuleSize = kPhotoMinModule;
    // The detector's limit: what is left of the read's (0: none).
    const int timeout = record->Timeout();
    auto timeLeftMs = [&] {
        return timeout > 0 ? std::max(1, timeout - static_cast<int>(limit.ElapsedSeconds() * 1000)) : 0;
    };
    options.timeLimitMs = timeLeftMs();
    options.roi = PhotoRegion(*image);
    options.sizes = &photoSizes;
    if (all)
        options.maxSymbols = kMaxPhotoSymbols;
    if (!record->AutoSize()) {
        const int index = FindSymbolSize(record->Size().cy, record->Size().cx);
        if (index < 0)
            return ReadStatus::InvalidModuleCount;
        const SymbolAttributes& a = kSymbolTable[index];
        forcedSize = det::SizeCatalogue();
        forcedSize.Add({a.rows, a.columns, a.regionRows, a.regionColumns, index});
        options.sizes = &forcedSize;
    }

    // One symbol or every one: a symbol met twice (both polarities,
    // overlapping outlines) is read once, one inside a larger located
    // candidate not at all. Reads `s`, placed in the picture by `place`, and
    // answers whether it read; each symbol after the first goes into a
    // record of its own, from `settings` (the caller's settings as they were).
    const int fnc1 = record->Fnc1();
    int read = 0;
    std::array<Quad, kMaxPhotoSymbols> readQuads{};
    // Processor time spent resampling located symbols: no part of the scan's.
    std::int64_t resampleNanoseconds = 0;
    auto readOne = [&](const det::LocatedSymbol& s, const PhotoPlace& place, const CcDMCode* settings,
                       bool resample) {
        const Quad quad = QuadOf(s, place);
        geometry::PointD centre{0, 0};
        for (const geometry::PointD& p : quad)
            centre = {centre.x + p.x / 4, centre.y + p.y / 4};
        bool seen = false;
        for (int i = 0; i < read && i < kMaxPhotoSymbols; ++i)
            seen = seen || QuadContains(readQuads[static_cast<size_t>(i)], centre);
        if (seen || larger.Encloses(quad, 0))
            return false;
        PhotoTrial trial;
        trial.Place = place;
        bool decoded = DecodeLocated(s, fnc1, trial);
        if (!decoded && resample) {
            const std::int64_t start = TimeLimit::ThreadCpuNow();
            decoded = ResampleLocated(s, quad, fnc1, trial);
            resampleNanoseconds += TimeLimit::ThreadCpuNow() - start;
        }
        if (!decoded) {
            record->RaiseProgress(kBytesExtracted);
            record->SetError(ReadStatus::TooManyErrors);
            return false;
        }
        if (read < static_cast<int>(readQuads.size()))
            readQuads[static_cast<size_t>(read)] = quad;
        if (read++ == 0) {
            WritePhotoRead(*record, trial);
            saPosition = trial.Decoded.SAPosition;
            saTotal = trial.Decoded.SATotal;
            saFileId = trial.Decoded.SAFileID;
            return true;
        }
        std::unique_ptr<CcDMCode> extra;
        if (!all || !settings || !WithinMemory([&] {
                extra = std::make_unique<CcDMCode>();
                all->reserve(all->size() + 1);
            }))
            return true;
        Record::Copy(*settings, *extra);
        Record target(*extra);
        target.StartProgress();
        WritePhotoRead(target, trial);
        if (trial.Decoded.SATotal != 0)
            target.AddToSet(trial.Decoded.SAPosition, trial.Decoded.SATotal, trial.Decoded.SAFileID);
        all->push_back(std::move(extra));
        return true;
    };
    // The located symbols (photoWork's, or the mark search's), placed in the
    // picture by `place` (the first only, without `all`).
    auto readLocated = [&](const PhotoPlace& place, const auto& symbols, bool resample) {
        std::unique_ptr<CcDMCode> settings;
        if (all && symbols.end() - symbols.begin() > 1 && WithinMemory([&] { settings = std::make_unique<CcDMCode>(); }))
            Record::Copy(code, *settings);
        for (const det::LocatedSymbol& s : symbols) {
            if (limit.Expired())
                break;
            if (readOne(s, place, settings.get(), resample) && !all)
                return;
        }
    };

    // Read wants the first symbol that reads: each is decoded as the
    // detector finds it (only the candidates found so far can enclose it),
    // and the scan ends there. ReadAll reads after the whole scan.
    larger.Clear();
    auto firstOnly = [&](const det::LocatedSymbol& s) {
        if (limit.Expired())
            return false;
        larger.Remember(QuadOf(s, {}), 0);
        return !readOne(s, {}, nullptr, true);
    };
    SinkOf<decltype(firstOnly)> first(firstOnly);
    if (!all)
        options.sink = &first;

    // An 8-bit view is read in place; any other through a grey copy.
    det::DetectorOutcome outcome;
    const int height = image->GetHeight();
    const std::uint8_t* top = image->GreyRow(height - 1);
    const std::uint8_t* next = height > 1 ? image->GreyRow(height - 2) : nullptr;
    std::vector<std::uint8_t> grey;
    det::GreyView view;
    const bool inPlace = WithinMemory([&] {
        if (top && (next || height == 1))
            view = {top, image->GetWidth(), height, next ? next - top : 0};
        else if (GreyCopy(*image, options.roi, grey))
            view = {grey.data(), image->GetWidth(), height, image->GetWidth()};
        if (view.pixels)
            outcome = det::DetectSymbols(view, options, photoWork);
    });
    if (!inPlace) {
        record->SetError(ReadStatus::OutOfMemory);
        return ReadStatus::OutOfMemory;
    }
    if (outcome.found > 0)
        record->RaiseProgress(kValidSizeFound);
    if (all) {
        for (const det::LocatedSymbol& s : photoWork)
            larger.Remember(QuadOf(s, {}), 0);
        readLocated({}, photoWork, true);
    }

    // Nothing read: a part mark whose modules are separate dots shows the
    // detector no outline; the mark search joins them, pass by pass, on a
    // budget of its own (PhotoBudget.h). Its passes' time is no part of the
    // scan's.
    const CRect roi = options.roi;
    det::DetectorOptions marks = options;
    marks.sink = nullptr;
    long long markPixels = 0;
    std::int64_t markNanoseconds = 0;
    bool marksStarted = false;
    auto searchMarks = [&](long long upTo) {
        const std::int64_t markStart = TimeLimit::ThreadCpuNow();
        if (!marksStarted) {
            markSearch.Start(view, roi);
            markPixels = MarkSearchPixels(PixelsIn(roi), markSearch.DotsOfOneColour(), markSearch.FaintGround());
            marksStarted = true;
        }
        while (read == 0 && !limit.Expired() && markSearch.PixelsSearched() < std::min(markPixels, upTo)) {
            det::DetectorOutcome pass;
            dorvane::marks::CopyPlace place;
            bool ran = false;
            marks.timeLimitMs = timeLeftMs();
            if (!WithinMemory([&] { ran = markSearch.Next(marks, photoWork, pass, place); }) || !ran)
                break;
            outcome.timedOut = pass.timedOut;
            if (pass.found > 0) {
                record->RaiseProgress(kValidSizeFound);
                outcome.found += pass.found;
                scan.locatedAtOwnSize = true;
                readLocated({static_cast<double>(place.scale), static_cast<double>(place.origin.x),
                             static_cast<double>(place.origin.y)},
                            markSearch.Symbols(), false);
            }
        }
        markNanoseconds += TimeLimit::ThreadCpuNow() - markStart;
    };
    // The detector located nothing so far (the mark search's finds aside).
    int located = outcome.found;
    scan.locatedAtOwnSize = located > 0;
    auto marksMayRun = [&] {
        return read == 0 && located == 0 && !outcome.timedOut && !limit.Expired() && view.pixels;
    };

    // Nothing read in a small picture: its modules may be too small for the
    // detector (down to one pixel). Once more on the picture enlarged. The
    // enlarged copy costs several times the scan, and a small picture that
    // shows the survey dots of one colour is likelier a mark that the mark
    // search's first cover reads: that cover goes first.
    const bool small = PixelsIn(roi) <= kEnlargePixels;
    if (small && marksMayRun())
        searchMarks(PixelsIn(roi));
    if (read == 0 && small && !outcome.timedOut && !limit.Expired()) {
        std::vector<std::uint8_t> enlarged;
        det::DetectorOutcome second;
        const bool done = WithinMemory([&] {
            if (!Enlarge(view, roi, enlarged))
                return;
            const int ew = (roi.right - roi.left) * kEnlarge, eh = (roi.bottom - roi.top) * kEnlarge;
            det::DetectorOptions again = options;
            again.roi = {0, 0, 0, 0};
            again.sink = nullptr;
            again.timeLimitMs = timeLeftMs();
            second = det::DetectSymbols(det::GreyView{enlarged.data(), ew, eh, ew}, again, photoWork);
        });
        if (done && second.found > 0) {
            record->RaiseProgress(kValidSizeFound);
            outcome.found += second.found;
            located += second.found;
            outcome.timedOut = second.timedOut;
            readLocated({1.0 / kEnlarge, static_cast<double>(roi.left), static_cast<double>(roi.top)}, photoWork, false);
        }
    }
    scan.milliseconds =
        static_cast<double>(TimeLimit::ThreadCpuNow() - scanStart - markNanoseconds - resampleNanoseconds) / 1e6;
    if (marksMayRun())
        searchMarks(std::numeric_limits<long long>::max());
    scan.faintMarkPasses = marksStarted && markSearch.PixelsSearched() > 0 && markSearch.FaintGround();
    return read > 0 ? ReadStatus::Ok : PhotoFailure(outcome);
}

ReadStatus ReadState::PhotoFailure(const det::DetectorOutcome& outcome)
{
    if (outcome.timedOut || limit.Expired()) {
        record->SetError(ReadStatus::TimedOut);
        return ReadStatus::TimedOut;
    }
    if (outcome.found > 0)
        return ReadStatus::TooManyErrors;
    record->SetError(ReadStatus::NoCodeFound);
    return ReadStatus::NoCodeFound;
}

}  // namespace dm::reader
