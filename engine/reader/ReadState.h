// The private working state of CcDMRead and the driver loop over it: the
// finder yields candidates; for each the driver samples, reads codewords,
// decodes, and at effort 1 resamples; it stops on success, at the time
// limit or when the candidates run out. Stages hand values forward and
// never call a later stage; only the driver writes the CcDMCode record.
#pragma once

#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "../common/ReadStatus.h"
#include "../common/TimeLimit.h"
#include "../decoding/DecodeData.h"
#include "../decoding/ReadCodewords.h"
#include "../interface/C2DArray.h"
#include "../interface/CDib.h"
#include "../detector/Detector.h"
#include "../marks/MarkSearch.h"
#include "../location/SymbolFinder.h"
#include "../sampling/GridFit.h"
#include "../sampling/Sampler.h"
#include "Acceptance.h"
#include "CandidateMemory.h"
#include "PhotoBudget.h"
#include "Record.h"

namespace dm::reader {

// Out of memory is caught here and nowhere else: `step` runs, and a failed
// allocation anywhere inside it answers false. The driver calls it around
// each finder step, each candidate and each fallback.
template <class Step>
bool WithinMemory(Step&& step)
{
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// What one attempt on a candidate leaves in the record; fields not set are
// left as they were.
struct AttemptOutcome {
    ReadStatus Result = ReadStatus::NoCodeFound;
    std::optional<ReadStatus> Error;     // the last error the attempt met
    int Progress = 0;                 // the furthest progress code reached
    std::optional<CSize> ModuleSize;
    std::optional<CSize> Size;
    std::optional<int> ErrorCount;
    int Binarisations = 0;            // binarisations tried
};

// What reading one grid's codewords leaves in an attempt's outcome:
// progress, the count of corrected codewords and, when correction is on
// and fails, the error. Answers Ok, TooManyErrors or InvalidModuleCount.
ReadStatus TakeCodewordRead(const decoding::CodewordRead& read, bool correcting, AttemptOutcome& outcome);

// The verdict of an attempt's judge on one module grid's codewords.
enum class Verdict { Accept, TryNext, Stop };

// The six binarisations of one set of samples and the codewords read from
// each, as far as they went.
struct BinarisationRun {
    int Attempts = 0;
    bool Accepted = false;
    bool TimedOut = false;  // the limit passed after a grid that was not accepted
    decoding::CodewordRead LastRead;
};

// The symbol geometry of a read: table row, layout and codeword counts.
struct SymbolShape {
    int Index = -1;
    sampling::SymbolLayout Layout;
    int Codewords = 0;      // all codewords
    int DataCodewords = 0;
};

class ReadState {
public:
    ReadState();

    // One whole read: the body of CcDMRead::Read. With `all`, also the body
    // of ReadAll: every symbol read is appended to it as a record of its own.
    int Read(const CDib& image, CcDMCode& code, std::vector<std::unique_ptr<CcDMCode>>* all = nullptr);

    // ---- the steps of one candidate, public so that they can be tested ----
    // Sets up a read of `image` into `code` without scanning: the time
    // limit, the settings and empty candidate memories.
    void Begin(const CDib& image, CcDMCode& code, const TimeLimit& limit);
    // The classic attempt on one candidate, its memory and the fallback:
    // samples, reads codewords, decodes into the record. Answers the
    // candidate's status (Ok ends the read).
    ReadStatus ReadCandidate(const location::Candidate& candidate);
    // The classic sampling of one candidate (no memory, no decoding): what
    // it leaves in the record. Throws std::bad_alloc.
    AttemptOutcome SampleCandidate(const location::Candidate& candidate);
    // Its first step with a measured size: the pitch of the timing sides
    // into `outcome`, with the progress or error that follows. Throws
    // std::bad_alloc.
    ReadStatus MeasurePitch(const location::Candidate& candidate, AttemptOutcome& outcome);
    // Writes what an attempt left into the record.
    void Apply(const AttemptOutcome& outcome);
    // Replaces the time limit of the read in progress.
    void LimitTo(const TimeLimit& readLimit) { limit = readLimit; }
    // Binarises the current samples six ways and reads codewords from each
    // until `judge` accepts or stops (see BinariseAndRead.cpp).
    template <class Judge>
    BinarisationRun BinariseAndRead(int polarity, const SymbolShape& shape, Judge&& judge);
    // Sizes the module grids and the codeword buffer for table row `index`.
    // Throws std::bad_alloc.
    SymbolShape PrepareShape(int index);

    // The working storage as the last step left it.
    sampling::ModuleSamples& Samples() { return samples; }
    C2DArray& Modules() { return modules; }
    const std::vector<unsigned char>& Codewords() const { return codewords; }
    const SymbolShape& Shape() const { return shape; }
    const AttemptOutcome& LastAttempt() const { return lastAttempt; }
    int RememberedFailures() const { return failures.Count(); }

private:
    ReadStatus Scan();
    // Effort 2: the classic chain once the detector read nothing, with a
    // budget of its own (PhotoChain.cpp).
    ReadStatus ScanAfterPhoto(ReadStatus photoStatus, const PhotoScan& scan);
    ReadStatus ResampleDeferred();
    // Effort 2: the photo detector's symbols (ReadPhoto.cpp); `scan` gets
    // what the chain's budget depends on.
    ReadStatus ScanPhotos(CcDMCode& code, std::vector<std::unique_ptr<CcDMCode>>* all, PhotoScan& scan);
    bool PhotoCostsLittle() const;
    // The status of an effort-2 read that read no symbol, written into the record.
    ReadStatus PhotoFailure(const dorvane::detector::DetectorOutcome& outcome);
    bool TimingFitsSize(const location::Candidate& candidate, int rows, int columns) const;
    struct PhotoTrial;
    bool DecodeGrid(const dorvane::detector::ModuleGrid& grid, int tableIndex, int fnc1, PhotoTrial& trial);
    bool DecodeLocated(const dorvane::detector::LocatedSymbol& symbol, int fnc1, PhotoTrial& trial);
    void WritePhotoRead(Record& target, const PhotoTrial& trial);
    CandidateKey KeyOf(const location::Candidate& candidate) const;
    ReadStatus DecodeIntoRecord(const SymbolShape& shape);
    // Which sizes the fallback tries: all at once (effort 1), or in two
    // passes (effort 2's chain): those the chain's counts name as each
    // candidate comes, the rest after every candidate's classic attempt.
    enum class SizeSweep { All, Named, Others };
    ReadStatus Resample(const location::Candidate& candidate, ReadStatus status, SizeSweep sweep = SizeSweep::All);
    ReadStatus ResampleSizes(const location::Candidate& candidate, sampling::PointD (&quad)[4], ReadStatus status,
                             SizeSweep sweep);
    ReadStatus DecodeResampled(int index, const sampling::SymbolImage& symbol, const sampling::PointD (&quad)[4]);
    // A grid of one size that read, sampled through the timing sides'
    // measured transitions (Resample.cpp); its text is in the trial buffer.
    struct ResampledRead {
        sampling::PointD Corners[4];
        double PitchAcross = 0;
        double PitchDown = 0;
        decoding::CodewordRead Read;
        decoding::DecodedText Decoded;
    };
    // `evenGrid`: also the plain perspective grid when the measured one fails.
    ReadStatus SampleAtSize(int index, const sampling::SymbolImage& symbol, const sampling::PointD (&start)[4],
                            ResampledRead& out, bool evenGrid = true);
    // Effort 2: a located symbol none of whose grids read, sampled again at
    // its size through its timing sides' transitions (ReadPhoto.cpp).
    // `quad`: its corners in the picture.
    bool ResampleLocated(const dorvane::detector::LocatedSymbol& symbol, const Quad& quad, int fnc1, PhotoTrial& trial);
    // Accepts corrected codewords of table row `index` only with the
    // required margin and data that decode (into the trial buffer, with the
    // trial modifier): a stream that does not decode is no proof of a symbol.
    Verdict JudgeWithMargin(int index, int dataCodewords, const decoding::CodewordRead& read,
                            decoding::DecodedText& decoded);

    // The read in progress.
    const CDib* image = nullptr;
    std::optional<Record> record;
    TimeLimit limit;
    location::FinderSettings finderSettings;
    sampling::SamplerSettings samplerSettings;
    // Structured-append header of the symbol decoded last in this read.
    int saPosition = 0;
    int saTotal = 0;
    int saFileId = 0;
    // Corners of a read the fallback made, which replace the finder's.
    bool fallbackRead = false;
    CPoint fallbackCorners[4] = {};
    // The symbology identifier modifier as the fallback's trial decodes
    // leave it; it reaches the record only with a read.
    int trialFnc1 = -1;

    // Strict acceptance (the record's setting, or effort 2), and the located
    // candidates of this read that a smaller read inside them must not be.
    bool strict = false;
    LargerCandidates larger;
    // How many of them a fallback read looks at (all but in effort 2's
    // deferred fallback, PhotoChain.cpp).
    int largerSeen = LargerCandidates::kCapacity;

    // Stages' working storage, kept so that later candidates and reads
    // reuse it.
    location::SymbolFinder finder;
    sampling::PitchWorkspace pitchWork;
    sampling::AdaptiveWorkspace adaptiveWork;
    sampling::ModuleSamples samples;
    C2DArray modules;
    std::vector<unsigned char> codewords;
    SymbolShape shape;
    AttemptOutcome lastAttempt;
    // Fallback: module centres, a text buffer for trial decodes.
    std::vector<double> columnCentres;
    std::vector<double> rowCentres;
    std::vector<char> trialText;
    // Effort 2: the detector's storage, its size catalogues, the mapping
    // matrix of one grid.
    dorvane::detector::DetectorWork photoWork;
    dorvane::marks::MarkSearch markSearch;   // effort 2: part marks of separate dots
    dorvane::detector::SizeCatalogue photoSizes;
    dorvane::detector::SizeCatalogue forcedSize;
    std::vector<std::uint8_t> mapping;

    // Candidates that failed in this read, and those the fallback has seen.
    CandidateMemory<AttemptOutcome> failures;
    CandidateMemory<char> resampled;

    // Effort 2's chain: the fallback's sizes beyond those the counts name
    // wait until every candidate had its classic attempt, then go to the
    // candidates in order of how far that attempt got (PhotoChain.cpp).
    struct DeferredCandidate {
        location::Candidate candidate;
        AttemptOutcome outcome;
        ReadStatus status = ReadStatus::NoCodeFound;
        int largerSeen = 0;   // located candidates remembered when it was deferred
    };
    bool deferResample = false;
    std::vector<DeferredCandidate> deferred;
    CandidateMemory<char> deferredKeys;
};

}  // namespace dm::reader
