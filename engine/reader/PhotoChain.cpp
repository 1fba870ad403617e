// Effort 2: the classic chain after the photo detector read nothing. The
// chain reads a few pictures the detector cannot (ink loss that leaves every
// dark module a dot of its own, strong bends), but its fallback fits the
// timing sides of every plausible size of the table on every candidate it
// rejected: on a picture where nothing reads that cost 30 to 400 ms where the
// detector had spent one. So the chain gets a budget of its own, a multiple
// of the processor time the detector's scan took (PhotoBudget.h), and spends
// it where its reads came from on the rendered classes: every read it made
// after the detector came from the classic attempt or from a fallback size
// the chain's counts named (an ECC200 size within tolerance, the extension
// size counted exactly). Those run as each candidate comes; the fallback's
// other sizes wait until every candidate had its attempt, and then go to the
// candidates that got furthest.
#include <algorithm>

#include "PhotoBudget.h"
#include "ReadState.h"

namespace dm::reader {

ReadStatus ReadState::ScanAfterPhoto(ReadStatus photoStatus, const PhotoScan& scan)
{
    const TimeLimit outer = limit;
    const int photoProgress = record->Progress();
    limit = TimeLimit::Within(outer, ChainBudgetMs(scan.milliseconds, scan.locatedAtOwnSize, scan.faintMarkPasses));
    deferResample = true;
    deferred.clear();
    deferredKeys.Clear();
    ReadStatus status = Scan();
    deferResample = false;
    if (status != ReadStatus::Ok && status != ReadStatus::OutOfMemory && !limit.Expired())
        status = ResampleDeferred();
    limit = outer;
    // The chain read nothing: the read failed as the detector saw it. How far
    // the chain got depends on where its budget, processor time, ended, and
    // a failed read's record must not depend on the machine's load (nor on
    // how many reads run beside it).
    if (status != ReadStatus::Ok && status != ReadStatus::OutOfMemory && !outer.Expired()) {
        record->RestoreProgress(photoProgress);
        record->SetError(photoStatus);
        return photoStatus;
    }
    return status;
}

// The fallback's other sizes on the deferred candidates, those whose classic
// attempt got furthest first (a size found before a pitch only, a pitch
// before none), the finder's order among equals. A read refused as a piece
// of a larger candidate looks only at the candidates located before its own,
// as it would have right after its classic attempt.
ReadStatus ReadState::ResampleDeferred()
{
    std::stable_sort(deferred.begin(), deferred.end(), [](const DeferredCandidate& a, const DeferredCandidate& b) {
        return a.outcome.Progress > b.outcome.Progress;
    });
    ReadStatus last = ReadStatus::NoCodeFound;
    for (const DeferredCandidate& d : deferred) {
        if (limit.Expired())
            return ReadStatus::TimedOut;
        // The fallback starts from what the classic attempt measured.
        samplerSettings = record->SamplerSettings();
        Apply(d.outcome);
        largerSeen = d.largerSeen;
        last = Resample(d.candidate, d.status, SizeSweep::Others);
        largerSeen = LargerCandidates::kCapacity;
        // A read wrote the record; a time-out or a lack of memory ends the chain.
        if (last == ReadStatus::Ok || last == ReadStatus::TimedOut || last == ReadStatus::OutOfMemory)
            return last;
    }
    return last;
}

}  // namespace dm::reader
