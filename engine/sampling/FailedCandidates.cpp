#include <algorithm>

#include "../interface/CcDMRead.h"
#include "../interface/StatusCodes.h"

// Within one read the outcome of a candidate depends on nothing but its
// corners, its polarity, the image and these settings; the finder reaches
// many quadrilaterals more than once (other hypotheses, neighbouring scan
// lines), and a failed one would fail again the same way.

void CcDMRead::CandidateSettings(int (&s)[kCandidateSettings]) const
{
    const CcDMCode& code = *Code;
    s[0] = code.MinModuleSize;
    s[1] = code.AutoSize != 0;
    // A fixed size is an input; a measured one is not.
    s[2] = code.AutoSize ? 0 : code.Size.cx;
    s[3] = code.AutoSize ? 0 : code.Size.cy;
    s[4] = code.MaxModuleSize;
    s[5] = code.MaxPitchRatio;
    s[6] = code.Contrast;
    s[7] = code.EdgeWindow;
    s[8] = code.ErrorCorrectionFlag;
}

bool CcDMRead::ReplayFailedCandidate(int& status)
{
    CcDMCode& code = *Code;
    int settings[kCandidateSettings];
    CandidateSettings(settings);
    for (int i = 0; i < FailedCandidateCount; ++i) {
        const FailedCandidate& f = FailedCandidates[i];
        bool same = f.polarity == code.Polarity && std::equal(settings, settings + kCandidateSettings, f.settings);
        for (int k = 0; k < 4 && same; ++k)
            same = f.corners[k].x == code.Corners[k].x && f.corners[k].y == code.Corners[k].y;
        if (!same)
            continue;
        // Out of time: let the candidate run and notice it where it would.
        if (CheckTimeout())
            return false;
        // Leave in the record exactly what the first run wrote there.
        if (code.AutoSize)
            code.ModuleSize = f.moduleSize;
        if (!code.AutoSize || f.status != dm::kModuleSizeError)
            code.Size = f.size;
        if (f.attempts > 0)
            code.ErrorCount = f.errorCount;
        if (f.status != 0)
            code.Error = f.error;
        code.RaiseProgress(f.progress);
        BinarisationAttempts = f.attempts;
        status = f.status;
        return true;
    }
    return false;
}

void CcDMRead::RememberFailedCandidate(int status)
{
    CcDMCode& code = *Code;
    // Only outcomes that the inputs decide: no success, no time limit, no
    // shortage of memory.
    if (status == dm::kNoErrors || status == dm::kTimedOut || status == dm::kOutOfMemory ||
        code.Error == dm::kTimedOut || code.Error == dm::kOutOfMemory)
        return;
    int slot;
    if (FailedCandidateCount < kFailedCandidateMemory) {
        slot = FailedCandidateCount++;
    } else {
        // Full: the oldest goes.
        slot = FailedCandidateNext;
        FailedCandidateNext = (FailedCandidateNext + 1) % kFailedCandidateMemory;
    }
    FailedCandidate& f = FailedCandidates[slot];
    std::copy(code.Corners, code.Corners + 4, f.corners);
    f.polarity = code.Polarity;
    CandidateSettings(f.settings);
    f.status = status;
    f.error = code.Error;
    f.errorCount = code.ErrorCount;
    f.progress = code.Progress;
    f.attempts = BinarisationAttempts;
    f.moduleSize = code.ModuleSize;
    f.size = code.Size;
}
