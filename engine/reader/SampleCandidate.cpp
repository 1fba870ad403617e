// The classic attempt on one candidate: pitch and size, samples on the
// straight grid between the corners, six binarisations.
#include <cmath>
#include <cstring>

#include "../decoding/MatchSymbolSize.h"
#include "../decoding/SymbolTable.h"
#include "../geometry/Point.h"
#include "../geometry/ProjectiveMap.h"
#include "../sampling/GridFit.h"
#include "Acceptance.h"
#include "BinariseAndRead.h"
#include "ReadState.h"

namespace dm::reader {

namespace {

// Size in modules of a side measured with a pitch in thousandths of a pixel.
int ModulesAlong(double length, int pitch)
{
    const double n = std::floor(length * 1000.0 / pitch + 0.5);
    // Anything this far beyond the largest symbol fails the size match anyway.
    return n > 1e6 ? 1000000 : static_cast<int>(n);
}

void Raise(int& progress, int to)
{
    if (progress < to)
        progress = to;
}

}  // namespace

ReadStatus TakeCodewordRead(const decoding::CodewordRead& read, bool correcting, AttemptOutcome& o)
{
    if (read.Result == ReadStatus::InvalidModuleCount) {
        o.Error = ReadStatus::InvalidModuleCount;
        return ReadStatus::InvalidModuleCount;
    }
    Raise(o.Progress, kModulesSampled);
    Raise(o.Progress, kBytesExtracted);
    // Corrections stay in the buffer even with correction switched off:
    // the data decoder then works on whatever the decoder managed.
    o.ErrorCount = read.ErrorCount;
    if (correcting && read.Result != ReadStatus::Ok) {
        o.Error = ReadStatus::TooManyErrors;
        return ReadStatus::TooManyErrors;
    }
    Raise(o.Progress, kCorrectionDone);
    return ReadStatus::Ok;
}

// Takes the matched size and makes the working storage fit it. Grids and the
// codeword buffer only grow, so a run of candidates of similar size allocates
// nothing after the first; the codewords start zeroed for every candidate.
SymbolShape ReadState::PrepareShape(int index)
{
    const SymbolAttributes& a = kSymbolTable[index];
    shape.Index = index;
    shape.Layout = {a.rows, a.columns, a.regionRows, a.regionColumns};
    shape.Codewords = CodewordBufferSize(a);
    shape.DataCodewords = DataCodewordCount(index);
    modules.Resize(shape.Layout.MappingColumns(), shape.Layout.MappingRows());
    samples.Resize(shape.Layout);
    if (codewords.size() < static_cast<size_t>(shape.Codewords))
        codewords.resize(static_cast<size_t>(shape.Codewords));
    std::memset(codewords.data(), 0, static_cast<size_t>(shape.Codewords));
    return shape;
}

ReadStatus ReadState::MeasurePitch(const location::Candidate& candidate, AttemptOutcome& o)
{
    CSize pitch = {0, 0};
    const ReadStatus measured = sampling::MeasureModulePitch(*image, candidate.Corners, candidate.Polarity,
                                                             samplerSettings, limit, pitchWork, pitch);
    o.ModuleSize = pitch;
    if (measured != ReadStatus::Ok)
        o.Error = measured;
    else
        Raise(o.Progress, kPitchFound);
    return measured;
}

AttemptOutcome ReadState::SampleCandidate(const location::Candidate& candidate)
{
    AttemptOutcome o;
    const CPoint* c = candidate.Corners;
    int rows;
    int columns;
    if (record->AutoSize()) {
        const ReadStatus measured = MeasurePitch(candidate, o);
        if (measured != ReadStatus::Ok) {
            o.Result = measured;
            return o;
        }
        columns = ModulesAlong(geometry::Distance(c[3], c[0]), o.ModuleSize->cx);
        rows = ModulesAlong(geometry::Distance(c[3], c[2]), o.ModuleSize->cy);
        o.Size = CSize{columns, rows};
    } else {
        rows = record->Size().cy;
        columns = record->Size().cx;
    }
    // A size the caller set is taken as it is, an extension size included;
    // a measured one is matched against the ECC200 sizes only (the fallback
    // of effort 1 considers the extension sizes).
    const int index = record->AutoSize() ? decoding::MatchSymbolSize(rows, columns) : FindSymbolSize(rows, columns);
    if (index < 0) {
        o.Result = ReadStatus::InvalidModuleCount;
        o.Error = ReadStatus::InvalidModuleCount;
        return o;
    }
    Raise(o.Progress, kValidSizeFound);
    const SymbolShape symbol = PrepareShape(index);
    o.Size = CSize{symbol.Layout.Columns, symbol.Layout.Rows};

    // Strict, a size the caller forced must show in the candidate's timing
    // sides: any grid read at the wrong size is a chance for a wrong text.
    if (strict && !record->AutoSize() && !TimingFitsSize(candidate, symbol.Layout.Rows, symbol.Layout.Columns)) {
        o.Result = ReadStatus::InvalidModuleCount;
        o.Error = ReadStatus::InvalidModuleCount;
        return o;
    }
    if (!sampling::SampleModules(*image, candidate.Corners, symbol.Layout, samplerSettings.MinModuleSize, limit,
                                 samples))
        o.Error = ReadStatus::TimedOut;
    ReadStatus result = ReadStatus::NoContrast;
    // An extension size is beyond the classic chain: its read needs the
    // fallback's margin and data that decode, correction on or off.
    const bool extension = IsExtensionSize(index);
    trialFnc1 = record->Fnc1();
    const BinarisationRun run = BinariseAndRead(candidate.Polarity, symbol, [&](const decoding::CodewordRead& read) {
        result = TakeCodewordRead(read, record->Correcting(), o);
        if (result != ReadStatus::Ok)
            return Verdict::TryNext;
        if (extension) {
            decoding::DecodedText decoded;
            const Verdict verdict = JudgeWithMargin(index, symbol.DataCodewords, read, decoded);
            if (verdict != Verdict::Accept) {
                result = verdict == Verdict::Stop ? ReadStatus::InvalidData : ReadStatus::TooManyErrors;
                o.Error = result;
            }
            return verdict;
        }
        // Strict, with correction on or off: only a read close to a codeword.
        if (strict && !PassesMargin(index, read)) {
            o.Error = ReadStatus::TooManyErrors;
            result = ReadStatus::TooManyErrors;
            return Verdict::TryNext;
        }
        return Verdict::Accept;
    });
    o.Binarisations = run.Attempts;
    if (run.TimedOut)
        o.Error = ReadStatus::TimedOut;
    if (result != ReadStatus::Ok) {
        o.Result = result;
        return o;
    }
    // Out of time with the codewords corrected: the data stay undecoded,
    // and the candidate must not pass for a read symbol.
    if (limit.Expired()) {
        o.Error = ReadStatus::TimedOut;
        o.Result = ReadStatus::TimedOut;
        return o;
    }
    o.Result = ReadStatus::Ok;
    return o;
}

bool ReadState::TimingFitsSize(const location::Candidate& candidate, int rows, int columns) const
{
    constexpr double kForcedTimingContrast = 2.5;
    const sampling::SymbolImage symbol = {image, candidate.Polarity, samplerSettings.Contrast};
    const CPoint* c = candidate.Corners;
    geometry::ProjectiveMap map;
    if (!map.Set(columns, rows, {c[0].x + 0.5, c[0].y + 0.5}, {c[1].x + 0.5, c[1].y + 0.5},
                 {c[2].x + 0.5, c[2].y + 0.5}, {c[3].x + 0.5, c[3].y + 0.5}))
        return false;
    return sampling::TimingContrast(symbol, map, rows, columns) >= kForcedTimingContrast;
}

}  // namespace dm::reader
