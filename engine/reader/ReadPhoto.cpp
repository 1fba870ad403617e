// Effort 2: the photo detector as the source of symbols. It locates every
// symbol of the picture at once and samples each one's module grid; the
// driver reads the codewords of each grid (then of its alternatives when
// correction fails), accepts a read only under the Reed-Solomon margin, and
// writes the first symbol into the caller's record, each further one (for
// ReadAll) into a record of its own.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "../decoding/DecodeData.h"
#include "../decoding/SymbolTable.h"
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
// Symbols of one picture whose areas are kept to skip a second reading.
constexpr int kMaxPhotoSymbols = 32;

Quad QuadOf(const det::LocatedSymbol& s)
{
    Quad q;
    for (size_t k = 0; k < 4; ++k)
        q[k] = {s.corners[k].x, s.corners[k].y};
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
    int TableIndex = -1;
    decoding::CodewordRead Read;
    decoding::DecodedText Decoded;
    int Fnc1 = -1;
};

bool ReadState::PhotoCostsLittle() const
{
    const CRect roi = image->GetRoi();
    const long long pixels = static_cast<long long>(std::max(0, roi.right - roi.left)) *
                             static_cast<long long>(std::max(0, roi.bottom - roi.top));
    return pixels <= kSmallPicturePixels;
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

// The primary grid, then the alternatives in the detector's order.
bool ReadState::DecodeLocated(const det::LocatedSymbol& s, int fnc1, PhotoTrial& trial)
{
    if (!record->AutoSize() && s.frameAgreement < kForcedFrameAgreement)
        return false;
    if (DecodeGrid(s.grid, s.tableIndex, fnc1, trial))
        return true;
    for (int i = 0; i < s.alternativeCount; ++i) {
        if (limit.Expired())
            return false;
        const det::GridChoice& alt = s.alternatives[static_cast<size_t>(i)];
        if (DecodeGrid(alt.grid, alt.tableIndex, fnc1, trial))
            return true;
    }
    return false;
}

void ReadState::WritePhotoRead(Record& target, const det::LocatedSymbol& s, const PhotoTrial& trial)
{
    const SymbolAttributes& a = kSymbolTable[trial.TableIndex];
    CPoint corners[4];
    for (size_t k = 0; k < 4; ++k)
        corners[k] = {static_cast<int>(std::floor(s.corners[k].x)), static_cast<int>(std::floor(s.corners[k].y))};
    target.SetCorners(corners);
    const int pitch = static_cast<int>(s.modulePitch * 1000 + 0.5);
    target.SetModuleSize({pitch, pitch});
    target.SetSize({a.columns, a.rows});
    target.SetErrorCount(trial.Read.ErrorCount);
    std::memcpy(target.Text(), trialText.data(), static_cast<size_t>(trial.Decoded.Length) + 1);
    target.SetTextLength(trial.Decoded.Length);
    target.Fnc1() = trial.Fnc1;
    target.RaiseProgress(kDataDecoded);
    target.SetError(ReadStatus::Ok);
}

ReadStatus ReadState::ScanPhotos(CcDMCode& code, std::vector<std::unique_ptr<CcDMCode>>* all)
{
    if (limit.Expired()) {
        record->SetError(ReadStatus::TimedOut);
        return ReadStatus::TimedOut;
    }
    det::DetectorOptions options;
    options.minModuleSize = kPhotoMinModule;
    const int timeout = record->Timeout();
    options.timeLimitMs =
        timeout > 0 ? std::max(1, timeout - static_cast<int>(limit.ElapsedSeconds() * 1000)) : 0;
    options.roi = image->GetRoi();
    options.sizes = &photoSizes;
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
    // candidate not at all. Answers whether `s` read.
    const int fnc1 = record->Fnc1();
    int read = 0;
    std::array<Quad, kMaxPhotoSymbols> readQuads{};
    larger.Clear();
    auto attempt = [&](const det::LocatedSymbol& s, PhotoTrial& trial) {
        const Quad quad = QuadOf(s);
        geometry::PointD centre{0, 0};
        for (const geometry::PointD& p : quad)
            centre = {centre.x + p.x / 4, centre.y + p.y / 4};
        bool seen = false;
        for (int i = 0; i < read && i < kMaxPhotoSymbols; ++i)
            seen = seen || QuadContains(readQuads[static_cast<size_t>(i)], centre);
        if (seen || larger.Encloses(quad, 0))
            return false;
        if (!DecodeLocated(s, fnc1, trial)) {
            record->RaiseProgress(kBytesExtracted);
            record->SetError(ReadStatus::TooManyErrors);
            return false;
        }
        if (read < static_cast<int>(readQuads.size()))
            readQuads[static_cast<size_t>(read)] = quad;
        if (read++ == 0) {
            WritePhotoRead(*record, s, trial);
            saPosition = trial.Decoded.SAPosition;
            saTotal = trial.Decoded.SATotal;
            saFileId = trial.Decoded.SAFileID;
        }
        return true;
    };

    // Read wants the first symbol that reads: each is decoded as the
    // detector finds it (only the candidates found so far can enclose it),
    // and the scan ends there.
    auto firstOnly = [&](const det::LocatedSymbol& s) {
        if (limit.Expired())
            return false;
        larger.Remember(QuadOf(s), 0);
        PhotoTrial trial;
        return !attempt(s, trial);
    };
    SinkOf<decltype(firstOnly)> first(firstOnly);
    if (!all)
        options.sink = &first;

    // An 8-bit view is read in place; any other through the detector's copy.
    det::DetectorOutcome outcome;
    const int height = image->GetHeight();
    const std::uint8_t* top = image->GreyRow(height - 1);
    const std::uint8_t* next = height > 1 ? image->GreyRow(height - 2) : nullptr;
    const bool inPlace = WithinMemory([&] {
        if (top && (next || height == 1))
            outcome = det::DetectSymbols(det::GreyView{top, image->GetWidth(), height, next ? next - top : 0}, options,
                                         photoWork);
        else
            outcome = det::DetectSymbols(*image, options, photoWork);
    });
    if (!inPlace) {
        record->SetError(ReadStatus::OutOfMemory);
        return ReadStatus::OutOfMemory;
    }
    if (outcome.found > 0)
        record->RaiseProgress(kValidSizeFound);
    if (!all)
        return read > 0 ? ReadStatus::Ok : PhotoFailure(outcome);

    // Each further symbol starts from the caller's settings as they were.
    std::unique_ptr<CcDMCode> settings;
    if (photoWork.Count() > 1 && WithinMemory([&] { settings = std::make_unique<CcDMCode>(); }))
        Record::Copy(code, *settings);
    for (const det::LocatedSymbol& s : photoWork)
        larger.Remember(QuadOf(s), 0);
    for (const det::LocatedSymbol& s : photoWork) {
        if (limit.Expired())
            break;
        PhotoTrial trial;
        if (!attempt(s, trial) || read == 1)
            continue;
        if (!settings)
            break;
        std::unique_ptr<CcDMCode> extra;
        if (!WithinMemory([&] {
                extra = std::make_unique<CcDMCode>();
                all->reserve(all->size() + 1);
            }))
            break;
        Record::Copy(*settings, *extra);
        Record target(*extra);
        target.StartProgress();
        WritePhotoRead(target, s, trial);
        if (trial.Decoded.SATotal != 0)
            target.AddToSet(trial.Decoded.SAPosition, trial.Decoded.SATotal, trial.Decoded.SAFileID);
        all->push_back(std::move(extra));
    }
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
