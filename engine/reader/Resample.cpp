// The fallback of effort 1: a second, more patient sampling of a located
// candidate that the classic attempt rejected. Refined corners, measured
// module positions, a perspective grid and every plausible size; a read is
// accepted only with a safe Reed-Solomon margin and valid data. A failed
// fallback writes nothing to the record but a time-out.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "../decoding/CorrectionMargin.h"
#include "../decoding/DecodeData.h"
#include "../decoding/MatchSymbolSize.h"
#include "../decoding/SymbolTable.h"
#include "Acceptance.h"
#include "BinariseAndRead.h"
#include "ReadState.h"

namespace dm::reader {

namespace {

// Timing sides that alternate less clearly than this are not a symbol's.
constexpr double kMinTimingContrast = 1.5;
constexpr int kMaxSizesTried = 4;

using geometry::Distance;
using sampling::PointD;

struct SizeChoice {
    int index;
    int deviation;   // from the measured size; a large value when there is none
    double contrast; // of the timing sides on the grid of this size
};

// The timing contrast of the ECC200 size nearest to rows x columns by the
// sum of both deviations (the first row wins a tie), on its own grid.
double NearestEcc200Contrast(const sampling::SymbolImage& symbol, const PointD (&quad)[4], int rows, int columns)
{
    int nearest = 0;
    for (int i = 1; i < kSymbolSizeCount; ++i) {
        const SymbolAttributes& a = kSymbolTable[i];
        const SymbolAttributes& b = kSymbolTable[nearest];
        if (std::abs(a.rows - rows) + std::abs(a.columns - columns) <
            std::abs(b.rows - rows) + std::abs(b.columns - columns))
            nearest = i;
    }
    PointD trial[4] = {quad[0], quad[1], quad[2], quad[3]};
    return sampling::FitTimingCorners(symbol, trial, kSymbolTable[nearest].rows, kSymbolTable[nearest].columns);
}

}  // namespace

ReadStatus ReadState::Resample(const location::Candidate& candidate, ReadStatus status, SizeSweep sweep)
{
    // Without correction nothing tells a good grid from a bad one; a time-out,
    // a memory failure or a quadrilateral too small for any symbol end the
    // candidate as the chain decided.
    if (!record->Correcting() || status == ReadStatus::Ok || status == ReadStatus::TimedOut ||
        status == ReadStatus::OutOfMemory || status == ReadStatus::ScanError)
        return status;
    if (limit.Expired()) {
        record->SetError(ReadStatus::TimedOut);
        return status;
    }
    // The finder meets one symbol again from many scan lines; a candidate
    // resampled once in this read is not worth a second look.
    // The second pass of a sweep in two comes back to a candidate on purpose.
    const CandidateKey key = KeyOf(candidate);
    if (sweep != SizeSweep::Others) {
        if (resampled.Find(key) || resampled.Full())
            return status;
        resampled.Remember(key, 0);
    }

    // The chain's corners are pixel indices; the fallback works on the image
    // plane, where pixel i spans [i, i + 1).
    PointD quad[4];
    for (int k = 0; k < 4; ++k)
        quad[k] = {candidate.Corners[k].x + 0.5, candidate.Corners[k].y + 0.5};
    trialFnc1 = record->Fnc1();
    ReadStatus result = ReadStatus::NoCodeFound;
    if (!WithinMemory([&] { result = ResampleSizes(candidate, quad, status, sweep); }))
        result = ReadStatus::OutOfMemory;
    if (result == ReadStatus::Ok)
        return result;
    if (result == ReadStatus::TimedOut) {
        record->SetError(ReadStatus::TimedOut);
        return ReadStatus::TimedOut;
    }
    return status;
}

// Refines the solid sides, then tries the sizes worth trying: those within
// the table's tolerance of the measured size, nearest first, then any other
// size whose timing sides alternate clearly on its grid, best first.
//
// Extension sizes: the ECC200 sizes are chosen and tried exactly as without
// them, and an extension size only joins them when
//  - it is the size the caller set, or the measured counts lie within a
//    row and two columns of it (the pitch of a thin symbol is often measured
//    a little off, so exact counts alone would lose many), or the pitch was
//    rejected and nothing was counted, and
//  - its timing sides alternate more clearly on its grid than those of the
//    ECC200 size nearest to it do on theirs;
// they are tried after the ECC200 sizes within tolerance: the one the counts
// name exactly first, then the others among the ECC200 sizes beyond
// tolerance, best contrast first; they are counted apart, so none takes the
// place of an ECC200 size in the number tried. The margin of every fallback
// read applies to them as to the ECC200 sizes.
ReadStatus ReadState::ResampleSizes(const location::Candidate& candidate, PointD (&quad)[4], ReadStatus status,
                                    SizeSweep sweep)
{
    const bool autoSize = record->AutoSize();
    const CSize moduleSize = record->ModuleSize();
    double pitchGuess = samplerSettings.MinModuleSize;
    if (status != ReadStatus::ModuleSizeError && autoSize && moduleSize.cx > 0 && moduleSize.cy > 0)
        pitchGuess = std::min(moduleSize.cx, moduleSize.cy) / 1000.0;
    const sampling::SymbolImage symbol = {image, candidate.Polarity, samplerSettings.Contrast};
    sampling::RefineSolidCorners(symbol, quad, std::clamp(0.6 * pitchGuess, 1.5, 6.0));

    // The chain measured a size unless the pitch itself was rejected; a
    // fixed size is the only one to try.
    const bool measured = !autoSize || status != ReadStatus::ModuleSizeError;
    const int measuredRows = record->Size().cy, measuredColumns = record->Size().cx;
    const double across = 0.5 * (Distance(quad[0], quad[3]) + Distance(quad[1], quad[2]));
    const double down = 0.5 * (Distance(quad[0], quad[1]) + Distance(quad[3], quad[2]));
    const int extension = measured ? decoding::MatchSymbolSize(measuredRows, measuredColumns,
                                                               decoding::SizeSearch::WithExtensions)
                                   : -1;

    std::vector<SizeChoice> choices;
    for (int i = 0; i < kTableSizeCount; ++i) {
        const SymbolAttributes& a = kSymbolTable[i];
        const int dR = std::abs(a.rows - measuredRows), dC = std::abs(a.columns - measuredColumns);
        const bool withinTolerance = measured && dR <= a.rowTolerance && dC <= a.columnTolerance;
        if (!autoSize && !(dR == 0 && dC == 0))
            continue;
        if (IsExtensionSize(i) && measured && autoSize && !(dR <= 1 && dC <= 2))
            continue;
        // The sizes the counts name: the ECC200 sizes within tolerance and
        // the extension size counted exactly.
        const bool named = IsExtensionSize(i) ? i == extension : withinTolerance;
        if ((sweep == SizeSweep::Named && !named) || (sweep == SizeSweep::Others && named))
            continue;
        const double pitchAcross = across / a.columns, pitchDown = down / a.rows;
        // Modules under a pixel and a half cannot be sampled; pitches far
        // apart are a wrong size, not a slanted view.
        if (std::min(pitchAcross, pitchDown) < 1.5 || std::max(pitchAcross, pitchDown) >= samplerSettings.MaxModuleSize ||
            pitchAcross > 2 * pitchDown || pitchDown > 2 * pitchAcross)
            continue;
        PointD trial[4] = {quad[0], quad[1], quad[2], quad[3]};
        const double contrast = sampling::FitTimingCorners(symbol, trial, a.rows, a.columns);
        if (contrast < kMinTimingContrast)
            continue;
        if (IsExtensionSize(i) && autoSize && contrast <= NearestEcc200Contrast(symbol, quad, a.rows, a.columns))
            continue;
        const int deviation = IsExtensionSize(i) ? (i == extension ? 999 : 1000) : withinTolerance ? dR + dC : 1000;
        choices.push_back({i, deviation, contrast});
    }
    std::sort(choices.begin(), choices.end(), [](const SizeChoice& x, const SizeChoice& y) {
        return x.deviation != y.deviation ? x.deviation < y.deviation : x.contrast > y.contrast;
    });
    int tried[2] = {0, 0};
    for (const SizeChoice& choice : choices) {
        if (limit.Expired())
            break;
        // The extension sizes are counted apart from the ECC200 sizes.
        if (tried[IsExtensionSize(choice.index)]++ >= kMaxSizesTried)
            continue;
        const ReadStatus decoded = DecodeResampled(choice.index, symbol, quad);
        if (decoded == ReadStatus::Ok || decoded == ReadStatus::TimedOut)
            return decoded;
    }
    return ReadStatus::NoCodeFound;
}

Verdict ReadState::JudgeWithMargin(int index, int dataCodewords, const decoding::CodewordRead& read,
                                   decoding::DecodedText& decoded)
{
    if (!PassesMargin(index, read))
        return Verdict::TryNext;
    decoded = decoding::DecodeData({codewords.data(), static_cast<size_t>(dataCodewords)}, trialFnc1,
                                   trialText.data(), Record::kTextCapacity);
    return decoded.Result == ReadStatus::Ok ? Verdict::Accept : Verdict::Stop;
}

// Samples the candidate as a symbol of table row `index`: corners fitted to
// its timing sides, module centres from their transitions, then the same six
// binarisations and correction as the classic attempt, and the data decoded
// only from a correction with a safe margin (into the trial buffer). Ok with
// `out` filled when a grid read.
ReadStatus ReadState::SampleAtSize(int index, const sampling::SymbolImage& symbol, const PointD (&start)[4],
                                   ResampledRead& out, bool evenGrid)
{
    const SymbolAttributes& a = kSymbolTable[index];
    PointD q[4] = {start[0], start[1], start[2], start[3]};
    sampling::FitTimingCorners(symbol, q, a.rows, a.columns);
    geometry::ProjectiveMap map;
    if (!map.Set(a.columns, a.rows, q[0], q[1], q[2], q[3]))
        return ReadStatus::NoCodeFound;
    double on = 0, off = 0;
    if (sampling::TimingContrast(symbol, map, a.rows, a.columns, &on, &off) < kMinTimingContrast)
        return ReadStatus::NoCodeFound;
    sampling::MeasureTimingBoundaries(symbol, map, a.rows, a.columns, on, off, columnCentres, rowCentres);

    const SymbolShape target = PrepareShape(index);
    const double pitchAcross = 0.5 * (Distance(q[0], q[3]) + Distance(q[1], q[2])) / a.columns;
    const double pitchDown = 0.5 * (Distance(q[0], q[1]) + Distance(q[3], q[2])) / a.rows;
    std::vector<double> evenColumns(static_cast<size_t>(a.columns)), evenRows(static_cast<size_t>(a.rows));
    for (int j = 0; j < a.columns; ++j)
        evenColumns[static_cast<size_t>(j)] = j + 0.5;
    for (int i = 0; i < a.rows; ++i)
        evenRows[static_cast<size_t>(i)] = i + 0.5;

    // First the grid through the measured centres, then (with `evenGrid`)
    // the plain perspective grid, for timing patterns too worn to measure.
    const std::vector<double>* grids[2][2] = {{&columnCentres, &rowCentres}, {&evenColumns, &evenRows}};
    for (int g = 0; g < (evenGrid ? 2 : 1); ++g) {
        const auto& grid = grids[g];
        sampling::SampleThroughMap(*image, map, target.Layout, *grid[0], *grid[1], std::min(pitchAcross, pitchDown),
                                   samples);
        if (limit.Expired())
            return ReadStatus::TimedOut;
        decoding::DecodedText decoded;
        const BinarisationRun run =
            BinariseAndRead(symbol.Polarity, target, [&](const decoding::CodewordRead& read) {
                return JudgeWithMargin(index, target.DataCodewords, read, decoded);
            });
        if (run.Accepted) {
            std::copy(q, q + 4, out.Corners);
            out.PitchAcross = pitchAcross;
            out.PitchDown = pitchDown;
            out.Read = run.LastRead;
            out.Decoded = decoded;
            return ReadStatus::Ok;
        }
        if (run.TimedOut)
            return ReadStatus::TimedOut;
    }
    return ReadStatus::NoCodeFound;
}

// The fallback's read of table row `index` (SampleAtSize), written into the
// record: unless it lies inside a larger candidate met before, a piece of
// that symbol.
ReadStatus ReadState::DecodeResampled(int index, const sampling::SymbolImage& symbol, const PointD (&start)[4])
{
    ResampledRead sampled;
    const ReadStatus status = SampleAtSize(index, symbol, start, sampled);
    if (status != ReadStatus::Ok)
        return status;
    const SymbolAttributes& a = kSymbolTable[index];
    const PointD (&q)[4] = sampled.Corners;
    const double pitchAcross = sampled.PitchAcross, pitchDown = sampled.PitchDown;
    if (strict && larger.Encloses({q[0], q[1], q[2], q[3]}, std::min(pitchAcross, pitchDown), largerSeen)) {
        record->SetError(ReadStatus::ModuleSizeError);
        return ReadStatus::ModuleSizeError;
    }
    fallbackRead = true;
    for (int k = 0; k < 4; ++k)
        fallbackCorners[k] = {static_cast<int>(std::floor(q[k].x)), static_cast<int>(std::floor(q[k].y))};
    record->SetModuleSize({static_cast<int>(pitchAcross * 1000 + 0.5), static_cast<int>(pitchDown * 1000 + 0.5)});
    record->SetSize({a.columns, a.rows});
    record->SetErrorCount(sampled.Read.ErrorCount);
    std::memcpy(record->Text(), trialText.data(), static_cast<size_t>(sampled.Decoded.Length) + 1);
    record->SetTextLength(sampled.Decoded.Length);
    record->Fnc1() = trialFnc1;
    saPosition = sampled.Decoded.SAPosition;
    saTotal = sampled.Decoded.SATotal;
    saFileId = sampled.Decoded.SAFileID;
    record->RaiseProgress(kDataDecoded);
    record->SetError(ReadStatus::Ok);
    return ReadStatus::Ok;
}

}  // namespace dm::reader
