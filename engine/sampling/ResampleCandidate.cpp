#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "../decoding/CorrectionMargin.h"
#include "../decoding/SymbolTable.h"
#include "../interface/CcDMRead.h"
#include "../interface/StatusCodes.h"

namespace {

// A fallback read is accepted only when a random word would decode as close
// to a valid codeword as this one with odds below one in 10^10. The fallback
// looks at many more grids than the regular chain, and each look is a
// chance to correct noise into some valid word; the smallest symbols, with
// few check codewords, would otherwise be the ones to give a wrong text.
constexpr double kRequiredMarginDigits = 10.0;
// Timing sides that alternate less clearly than this are not a symbol's.
constexpr double kMinTimingContrast = 1.5;
constexpr int kMaxSizesTried = 4;
// Corners this close (pixels) make the same candidate.
constexpr int kSameCorner = 2;
// Distinct candidates resampled in one read: a busy picture can offer
// hundreds of L-shaped corners, and a symbol is rarely beyond the first few.
constexpr int kMaxCandidatesPerRead = 24;

double Distance(PointD a, PointD b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct SizeChoice {
    int index;
    int deviation;   // from the measured size; a large value when there is none
    double contrast; // of the timing sides on the grid of this size
};

}  // namespace

int CcDMRead::ResampleCandidate(int status)
{
    CcDMCode& code = *Code;
    // Without correction nothing tells a good grid from a bad one; a time-out,
    // a memory failure or a quadrilateral too small for any symbol end the
    // candidate as the chain decided.
    if (code.Effort < 1 || !code.ErrorCorrectionFlag || status == dm::kNoErrors || status == dm::kTimedOut ||
        status == dm::kOutOfMemory || status == dm::kScanError || CheckTimeout())
        return status;

    // The finder meets one symbol again from many scan lines; a candidate
    // resampled once in this read is not worth a second look.
    if (ResampledStamp != StartCount) {
        Resampled.clear();
        ResampledStamp = StartCount;
    }
    for (const LocatedCandidate& seen : Resampled) {
        bool same = seen.Polarity == code.Polarity;
        for (int k = 0; k < 4 && same; ++k)
            same = std::abs(seen.Corners[k].x - code.Corners[k].x) <= kSameCorner &&
                   std::abs(seen.Corners[k].y - code.Corners[k].y) <= kSameCorner;
        if (same)
            return status;
    }
    if (static_cast<int>(Resampled.size()) >= kMaxCandidatesPerRead)
        return status;
    LocatedCandidate candidate;
    std::copy(code.Corners, code.Corners + 4, candidate.Corners);
    candidate.Polarity = code.Polarity;
    Resampled.push_back(candidate);

    // What the regular chain left, restored when the fallback reads
    // nothing, so that a failed fallback changes no result.
    CPoint corners[4];
    std::copy(code.Corners, code.Corners + 4, corners);
    const CSize size = code.Size, moduleSize = code.ModuleSize;
    const int error = code.Error, errorCount = code.ErrorCount, progress = code.Progress;
    const int textLen = code.TextLen, fnc1 = code.FNC1;
    const char firstByte = code.Text[0];
    const int saPosition = SAPosition, saTotal = SATotal, saFileId = SAFileID;

    // The chain's corners are pixel indices; the fallback works on the image
    // plane, where pixel i spans [i, i + 1).
    PointD quad[4];
    for (int k = 0; k < 4; ++k)
        quad[k] = {corners[k].x + 0.5, corners[k].y + 0.5};
    int result;
    try {
        result = ResampleSizes(quad, status);
    } catch (const std::bad_alloc&) {
        result = dm::kOutOfMemory;
    }
    if (result == dm::kNoErrors)
        return result;
    std::copy(corners, corners + 4, code.Corners);
    code.Size = size;
    code.ModuleSize = moduleSize;
    code.Error = result == dm::kTimedOut ? dm::kTimedOut : error;
    code.ErrorCount = errorCount;
    code.Progress = progress;
    code.TextLen = textLen;
    code.FNC1 = fnc1;
    code.Text[0] = firstByte;
    SAPosition = saPosition;
    SATotal = saTotal;
    SAFileID = saFileId;
    return result == dm::kTimedOut ? dm::kTimedOut : status;
}

// Refines the solid sides, then tries the sizes worth trying: those within
// the table's tolerance of the measured size, nearest first, then any other
// size whose timing sides alternate clearly on its grid, best first.
int CcDMRead::ResampleSizes(PointD (&quad)[4], int status)
{
    CcDMCode& code = *Code;
    double pitchGuess = code.MinModuleSize;
    if (status != dm::kModuleSizeError && code.AutoSize && code.ModuleSize.cx > 0 && code.ModuleSize.cy > 0)
        pitchGuess = std::min(code.ModuleSize.cx, code.ModuleSize.cy) / 1000.0;
    RefineSolidCorners(quad, std::clamp(0.6 * pitchGuess, 1.5, 6.0));

    // The chain measured a size unless the pitch itself was rejected; a
    // fixed size is the only one to try.
    const bool measured = !code.AutoSize || status != dm::kModuleSizeError;
    const int measuredRows = code.Size.cy, measuredColumns = code.Size.cx;
    const double across = 0.5 * (Distance(quad[0], quad[3]) + Distance(quad[1], quad[2]));
    const double down = 0.5 * (Distance(quad[0], quad[1]) + Distance(quad[3], quad[2]));

    std::vector<SizeChoice> choices;
    for (int i = 0; i < dm::kSymbolSizeCount; ++i) {
        const dm::SymbolAttributes& a = dm::kSymbolTable[i];
        const int dR = std::abs(a.rows - measuredRows), dC = std::abs(a.columns - measuredColumns);
        const bool withinTolerance = measured && dR <= a.rowTolerance && dC <= a.columnTolerance;
        if (!code.AutoSize && !(dR == 0 && dC == 0))
            continue;
        const double pitchAcross = across / a.columns, pitchDown = down / a.rows;
        // Modules under a pixel and a half cannot be sampled; pitches far
        // apart are a wrong size, not a slanted view.
        if (std::min(pitchAcross, pitchDown) < 1.5 || std::max(pitchAcross, pitchDown) >= code.MaxModuleSize ||
            pitchAcross > 2 * pitchDown || pitchDown > 2 * pitchAcross)
            continue;
        PointD trial[4] = {quad[0], quad[1], quad[2], quad[3]};
        const double contrast = FitTimingCorners(trial, a.rows, a.columns);
        if (contrast < kMinTimingContrast)
            continue;
        choices.push_back({i, withinTolerance ? dR + dC : 1000, contrast});
    }
    std::sort(choices.begin(), choices.end(), [](const SizeChoice& x, const SizeChoice& y) {
        return x.deviation != y.deviation ? x.deviation < y.deviation : x.contrast > y.contrast;
    });
    int tried = 0;
    for (const SizeChoice& choice : choices) {
        if (tried++ == kMaxSizesTried || CheckTimeout())
            break;
        const int decoded = DecodeResampled(choice.index, quad);
        if (decoded == dm::kNoErrors || decoded == dm::kTimedOut)
            return decoded;
    }
    return dm::kNoCodeFound;
}

// Samples the candidate as a symbol of table row `index`: corners fitted to
// its timing sides, module centres from their transitions, then the same six
// binarisations, placement and correction as the regular chain, and the
// data decoded only from a correction with a safe margin.
int CcDMRead::DecodeResampled(int index, const PointD (&start)[4])
{
    CcDMCode& code = *Code;
    const dm::SymbolAttributes& a = dm::kSymbolTable[index];
    PointD q[4] = {start[0], start[1], start[2], start[3]};
    FitTimingCorners(q, a.rows, a.columns);
    ProjectiveMap map;
    if (!map.Set(a.columns, a.rows, q[0], q[1], q[2], q[3]))
        return dm::kNoCodeFound;
    double on = 0, off = 0;
    if (TimingContrast(map, a.rows, a.columns, &on, &off) < kMinTimingContrast)
        return dm::kNoCodeFound;
    MeasureTimingBoundaries(map, a.rows, a.columns, on, off, ResampleColumns, ResampleRows);

    code.RaiseProgress(dm::kValidSizeFound);
    PrepareCandidate(index);
    const double pitchAcross = 0.5 * (Distance(q[0], q[3]) + Distance(q[1], q[2])) / a.columns;
    const double pitchDown = 0.5 * (Distance(q[0], q[1]) + Distance(q[3], q[2])) / a.rows;
    std::vector<double> evenColumns(static_cast<size_t>(a.columns)), evenRows(static_cast<size_t>(a.rows));
    for (int j = 0; j < a.columns; ++j)
        evenColumns[static_cast<size_t>(j)] = j + 0.5;
    for (int i = 0; i < a.rows; ++i)
        evenRows[static_cast<size_t>(i)] = i + 0.5;

    // First the grid through the measured centres, then the plain
    // perspective grid, for timing patterns too worn to measure.
    const std::vector<double>* grids[2][2] = {{&ResampleColumns, &ResampleRows}, {&evenColumns, &evenRows}};
    for (const auto& grid : grids) {
        SampleThroughMap(map, *grid[0], *grid[1], std::min(pitchAcross, pitchDown));
        if (CheckTimeout())
            return dm::kTimedOut;
        const C2DArray* const sources[3] = {&SampleMedian, &SampleMax, &SampleMin};
        for (int attempt = 0; attempt < 6; ++attempt) {
            const C2DArray& source = *sources[attempt % 3];
            if (!(attempt < 3 ? BinariseGlobal(source) : BinariseAdaptive(source)))
                break;
            if (ReadCodewords() == dm::kNoErrors && CorrectionMarginHolds(index)) {
                // A stream that does not decode is no proof of a symbol.
                if (DecodeData(Codewords.get(), code.Text, DataCodewords, code.TextLen) != dm::kNoErrors)
                    break;
                for (int k = 0; k < 4; ++k)
                    code.Corners[k] = {static_cast<int>(std::floor(q[k].x)), static_cast<int>(std::floor(q[k].y))};
                code.ModuleSize = {static_cast<int>(pitchAcross * 1000 + 0.5), static_cast<int>(pitchDown * 1000 + 0.5)};
                code.RaiseProgress(dm::kDataDecoded);
                code.Error = dm::kNoErrors;
                return dm::kNoErrors;
            }
            if (CheckTimeout())
                return dm::kTimedOut;
        }
    }
    return dm::kNoCodeFound;
}

// ReadCodewords leaves the corrected codewords; placing the modules once
// more gives the codewords as read, and the two together say how much the
// correction had to change.
bool CcDMRead::CorrectionMarginHolds(int index)
{
    const size_t n = static_cast<size_t>(CodewordBufSize);
    CorrectedCopy.assign(Codewords.get(), Codewords.get() + n);
    for (int y = 0; y < MapRows; ++y)
        for (int x = 0; x < MapCols; ++x)
            Modules.SetAt(x, y, static_cast<unsigned char>(Modules.GetAt(x, y) & 1));
    CodewordCount = 0;
    PlaceCodewords();
    const double digits = dm::CorrectionMarginDigits(index, Codewords.get(), CorrectedCopy.data());
    std::copy(CorrectedCopy.begin(), CorrectedCopy.end(), Codewords.get());
    return digits >= kRequiredMarginDigits;
}
