// The driver loop: candidates from the finder, each sampled, read and
// decoded, resampled at effort 1; the record written as the classic chain
// leaves it.
#include <algorithm>
#include <new>

#include "../decoding/DecodeData.h"
#include "../geometry/Point.h"
#include "ReadState.h"

namespace dm::reader {

namespace {

// Failed candidates of the current read, and the distinct candidates the
// fallback may look at: a busy picture can offer hundreds of L-shaped
// corners, and a symbol is rarely beyond the first few.
constexpr int kFailedCandidateMemory = 16;
constexpr int kMaxResampledCandidates = 24;
// Corners this close (pixels) make the same candidate for the fallback.
constexpr int kSameCorner = 2;

}  // namespace

ReadState::ReadState()
    : trialText(static_cast<size_t>(Record::kTextCapacity)),
      failures(kFailedCandidateMemory, 0, true),
      resampled(kMaxResampledCandidates, kSameCorner, false),
      deferredKeys(kMaxResampledCandidates, kSameCorner, false)
{
    // Effort 2 looks for every size of the table, the ECC200 sizes first.
    photoSizes = dorvane::detector::SizeCatalogue::FromSymbolTable(true);
}

void ReadState::Begin(const CDib& view, CcDMCode& code, const TimeLimit& readLimit)
{
    image = &view;
    record.emplace(code);
    limit = readLimit;
    finderSettings = record->FinderSettings();
    samplerSettings = record->SamplerSettings();
    saPosition = 0;
    saTotal = 0;
    fallbackRead = false;
    failures.Clear();
    resampled.Clear();
    strict = record->Strict() || record->Effort() >= 2;
    larger.Clear();
    deferResample = false;
    deferred.clear();
    deferredKeys.Clear();
}

int ReadState::Read(const CDib& view, CcDMCode& code, std::vector<std::unique_ptr<CcDMCode>>* all)
{
    Record rec(code);
    // A record whose text buffer could not be allocated cannot take a result.
    if (!rec.HasTextBuffer()) {
        rec.SetError(ReadStatus::OutOfMemory);
        return kFlagNotDecoded;
    }
    Begin(view, code, TimeLimit::StartingNow(rec.Timeout()));
    rec.StartProgress();
    rec.Text()[0] = 0;

    const size_t first = all ? all->size() : 0;
    bool photoRead = false;
    ReadStatus status = ReadStatus::NoCodeFound;
    if (rec.Effort() >= 2) {
        PhotoScan scan;
        status = ScanPhotos(code, all, scan);
        photoRead = status == ReadStatus::Ok;
        // The detector located something it could not read, or a small
        // picture showed it nothing: the classic chain (with its fallback,
        // strict) gets a budget of its own. A large picture with nothing
        // located does not pay for the chain's edge tracing.
        if (!photoRead && status != ReadStatus::TimedOut && status != ReadStatus::OutOfMemory &&
            (status != ReadStatus::NoCodeFound || PhotoCostsLittle()) && !limit.Expired())
            status = ScanAfterPhoto(status, scan);
    } else {
        status = Scan();
    }
    if (!photoRead)
        rec.SetCorners(fallbackRead ? fallbackCorners : finder.Corners());
    int flags;
    if (status == ReadStatus::Ok) {
        flags = rec.Error() == kInvalidData ? kFlagNotDecoded : kFlagDecoded;
        if (saTotal != 0 && rec.AddToSet(saPosition, saTotal, saFileId))
            flags |= kFlagSAAccepted;
        if (rec.SetComplete())
            flags |= kFlagSetComplete;
    } else {
        if (status == ReadStatus::NoCodeFound && rec.Error() == kNoErrors)
            rec.SetError(ReadStatus::NoCodeFound);
        flags = kFlagNotDecoded;
    }
    rec.SetExecTime(limit.ElapsedSeconds());
    record.reset();
    if (all && (flags & kFlagDecoded)) {
        auto copy = std::make_unique<CcDMCode>();
        Record::Copy(code, *copy);
        all->insert(all->begin() + static_cast<std::ptrdiff_t>(first), std::move(copy));
        for (size_t i = first + 1; i < all->size(); ++i)
            Record(*(*all)[i]).SetExecTime(limit.ElapsedSeconds());
    }
    return flags;
}

// The loop over the finder's candidates. The read's status is that of the
// last trace: its last candidate's, or the trace's own when it yielded none.
ReadStatus ReadState::Scan()
{
    if (finder.Start(*image, finderSettings, limit, record->Corners()) == ReadStatus::RoiTooSmall) {
        record->SetError(ReadStatus::RoiTooSmall);
        return ReadStatus::RoiTooSmall;
    }
    ReadStatus last = ReadStatus::NoCodeFound;
    for (;;) {
        location::Candidate candidate;
        location::FinderStep step = location::FinderStep::Exhausted;
        const bool stepped = WithinMemory([&] { step = finder.Next(candidate); });
        record->RaiseProgress(finder.Progress());
        if (const std::optional<ReadStatus> error = finder.TakeError())
            record->SetError(*error);
        if (!stepped) {
            record->SetError(ReadStatus::OutOfMemory);
            return ReadStatus::OutOfMemory;
        }
        switch (step) {
        case location::FinderStep::Candidate:
            record->SetPolarity(candidate.Polarity);
            last = ReadCandidate(candidate);
            if (last == ReadStatus::Ok)
                return last;
            break;
        case location::FinderStep::TraceEnded:
            if (const std::optional<ReadStatus> failure = finder.TraceFailure())
                last = *failure;
            break;
        case location::FinderStep::Exhausted:
            return last;
        case location::FinderStep::TimedOut:
            return ReadStatus::TimedOut;
        }
    }
}

CandidateKey ReadState::KeyOf(const location::Candidate& candidate) const
{
    CandidateKey key;
    std::copy(candidate.Corners, candidate.Corners + 4, key.Corners);
    key.Polarity = candidate.Polarity;
    const bool autoSize = record->AutoSize();
    const CSize size = record->Size();
    int* s = key.Settings;
    s[0] = samplerSettings.MinModuleSize;
    s[1] = autoSize;
    // A fixed size is an input; a measured one is not.
    s[2] = autoSize ? 0 : size.cx;
    s[3] = autoSize ? 0 : size.cy;
    s[4] = samplerSettings.MaxModuleSize;
    s[5] = samplerSettings.MaxPitchRatio;
    s[6] = samplerSettings.Contrast;
    s[7] = samplerSettings.EdgeWindow;
    s[8] = record->Correcting();
    return key;
}

void ReadState::Apply(const AttemptOutcome& outcome)
{
    if (outcome.ModuleSize)
        record->SetModuleSize(*outcome.ModuleSize);
    if (outcome.Size)
        record->SetSize(*outcome.Size);
    if (outcome.ErrorCount)
        record->SetErrorCount(*outcome.ErrorCount);
    if (outcome.Error)
        record->SetError(*outcome.Error);
    record->RaiseProgress(outcome.Progress);
}

ReadStatus ReadState::ReadCandidate(const location::Candidate& candidate)
{
    samplerSettings = record->SamplerSettings();
    // A quadrilateral with a side shorter than seven of the smallest modules
    // cannot hold even the smallest symbol, whose shortest side is eight.
    // With measured lengths and a module the finder measured on a timing
    // side, the rule counts that module (the smallest as its floor) and
    // leaves two of the eight for corners crossed a pixel inside and a
    // measurement a tenth off on small modules.
    const CPoint* c = candidate.Corners;
    const int minModule = samplerSettings.MinModuleSize;
    const int shortest = finderSettings.MeasuredLengths && candidate.ModuleSize > 0
                             ? static_cast<int>((location::kShortestSideModules - 2) *
                                                location::RuleModule(candidate.ModuleSize, minModule))
                             : 7 * minModule;
    using geometry::RoundedDistance;
    if (RoundedDistance(c[0], c[3]) < shortest || RoundedDistance(c[0], c[1]) < shortest ||
        RoundedDistance(c[2], c[1]) < shortest || RoundedDistance(c[2], c[3]) < shortest)
        return ReadStatus::ScanError;

    // A candidate that failed before fails again the same way; out of time,
    // it runs anyway and notices the limit where it would.
    const CandidateKey key = KeyOf(candidate);
    const AttemptOutcome* seen = failures.Find(key);
    AttemptOutcome outcome;
    const bool replayed = seen && !limit.Expired();
    if (replayed) {
        outcome = *seen;
    } else {
        if (seen)
            record->SetError(ReadStatus::TimedOut);
        if (!WithinMemory([&] { outcome = SampleCandidate(candidate); })) {
            outcome = AttemptOutcome();
            outcome.Result = ReadStatus::OutOfMemory;
            outcome.Error = ReadStatus::OutOfMemory;
        }
    }
    Apply(outcome);
    lastAttempt = outcome;
    ReadStatus status = outcome.Result;
    if (strict) {
        const Quad quad = {geometry::PointD{c[0].x + 0.5, c[0].y + 0.5}, {c[1].x + 0.5, c[1].y + 0.5},
                           {c[2].x + 0.5, c[2].y + 0.5}, {c[3].x + 0.5, c[3].y + 0.5}};
        const double pitch = outcome.ModuleSize ? std::min(outcome.ModuleSize->cx, outcome.ModuleSize->cy) / 1000.0 : 0;
        if (status != ReadStatus::Ok && outcome.Progress >= kPitchFound) {
            larger.Remember(quad, pitch);
        } else if (status == ReadStatus::Ok && larger.Encloses(quad, pitch)) {
            record->SetError(ReadStatus::ModuleSizeError);
            return ReadStatus::ModuleSizeError;
        }
    }
    // Only outcomes that the inputs decide are kept: no success, no time
    // limit, no shortage of memory.
    if (!replayed && status != ReadStatus::Ok && status != ReadStatus::TimedOut && status != ReadStatus::OutOfMemory &&
        record->Error() != kTimedOut && record->Error() != kOutOfMemory)
        failures.Remember(key, outcome);
    if (status == ReadStatus::Ok)
        return DecodeIntoRecord(shape);
    // A caller who asked for more effort gets a second, slower look at a
    // candidate the classic steps rejected.
    if (record->Effort() >= 1) {
        if (deferResample) {
            // Effort 2's chain (PhotoChain.cpp): the sizes the counts name at
            // once, the others after the classic attempts of every candidate,
            // each distinct candidate once.
            const ReadStatus named = Resample(candidate, status, SizeSweep::Named);
            if (named == ReadStatus::Ok || named == ReadStatus::TimedOut)
                return named;
            if (!deferredKeys.Find(key) && !deferredKeys.Full() && status != ReadStatus::ScanError &&
                status != ReadStatus::OutOfMemory) {
                deferredKeys.Remember(key, 0);
                WithinMemory([&] { deferred.push_back({candidate, outcome, status, larger.Count()}); });
            }
            return status;
        }
        status = Resample(candidate, status);
    }
    return status;
}

// Corrected codewords into text. With correction on, data that do not
// decode mark the read invalid (133) but end it all the same.
ReadStatus ReadState::DecodeIntoRecord(const SymbolShape& symbol)
{
    const decoding::DecodedText decoded = decoding::DecodeData(
        {codewords.data(), static_cast<size_t>(symbol.DataCodewords)}, record->Fnc1(), record->Text(),
        Record::kTextCapacity);
    record->SetTextLength(decoded.Length);
    saPosition = decoded.SAPosition;
    saTotal = decoded.SATotal;
    saFileId = decoded.SAFileID;
    if (record->Correcting() && decoded.Result != ReadStatus::Ok) {
        record->SetError(ReadStatus::InvalidData);
        return ReadStatus::Ok;
    }
    record->RaiseProgress(kDataDecoded);
    record->SetError(ReadStatus::Ok);
    return ReadStatus::Ok;
}

}  // namespace dm::reader
