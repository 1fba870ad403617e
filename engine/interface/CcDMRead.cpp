/*
 * Runs one read: Read stores the image and record, arms an optional deadline, clears the
 * structured-append and failed-candidate state, runs the region scan and turns its status and the
 * record's error into answer flags. CheckTimeout is the deadline test the scan steps call.
 */
#include "CcDMRead.h"

#include <chrono>
#include <cmath>

#include "StatusCodes.h"

namespace {

// A steady clock only moves forward, so a change of the wall clock cannot end or stretch a read.
std::int64_t CounterNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr std::int64_t kCounterFrequency = 1000000000;  // nanoseconds

}  // namespace

CcDMRead::CcDMRead() = default;

CcDMRead::~CcDMRead() = default;

int CcDMRead::CheckTimeout()
{
    // A deadline of 0 means the record's Timeout was 0, so the read has no time limit.
    if (Deadline == 0)
        return 0;
    if (CounterNow() > Deadline) {
        Code->Error = dm::kTimedOut;
        return 1;
    }
    return 0;
}

void CcDMRead::ProbeVectors(double slope, int& ax, int& ay, int& px, int& py) const
{
    const double t = std::atan(slope);
    const double half = Code->MinModuleSize * 0.5;
    // With slope 0, t is 0: (ax, ay) is half a module across, (0 rounded) downwards none, and (px,
    // py) is (0, ProbeReach) along the edge.
    ax = static_cast<int>(std::floor(std::cos(t) * half + 0.5));
    ay = static_cast<int>(std::floor(std::sin(t) * half + 0.5));
    px = static_cast<int>(std::floor(Code->ProbeReach * std::sin(t) + 0.5));
    py = static_cast<int>(std::floor(Code->ProbeReach * std::cos(t) + 0.5));
}

int CcDMRead::Read(CDib* image, CcDMCode* code)
{
    // A record whose text buffer could not be allocated cannot take a result.
    if (!image || !code)
        return dm::kFlagNotDecoded;
    if (!code->Text) {
        code->Error = dm::kOutOfMemory;
        return dm::kFlagNotDecoded;
    }
    Image = image;
    Code = code;
    StartCount = CounterNow();
    Frequency = kCounterFrequency;
    // Timeout is in milliseconds: 1000 gives StartCount plus 1000 * 1e9 / 1000, one second of
    // nanoseconds.
    if (code->Timeout != 0)
        Deadline = StartCount + static_cast<std::int64_t>(code->Timeout) * Frequency / 1000;
    else
        Deadline = 0;
    code->Progress = dm::kNoEdgesFound;
    code->Text[0] = 0;
    SAPosition = 0;
    SATotal = 0;
    FailedCandidateCount = 0;
    FailedCandidateNext = 0;

    const int status = ScanRoi();
    int flags;
    if (status == dm::kNoErrors) {
        flags = code->Error == dm::kInvalidData ? dm::kFlagNotDecoded : dm::kFlagDecoded;
        // Short-circuit order matters: AddSAInfo runs only when the symbol carried
        // structured-append data, and the file ID is checked only after the record accepted it.
        if (SATotal != 0 && code->AddSAInfo(SAPosition, SATotal) && code->CheckCodeFileID(SAFileID))
            flags |= dm::kFlagSAAccepted;
        if (code->IsSASetComplete())
            flags |= dm::kFlagSetComplete;
    } else {
        // A more specific error that the scan already left in the record is kept.
        if (status == dm::kNoCodeFound && code->Error == dm::kNoErrors)
            code->Error = dm::kNoCodeFound;
        flags = dm::kFlagNotDecoded;
    }
    Deadline = CounterNow();
    // Seconds: 250000000 counts give 0.25.
    code->ExecTime = static_cast<double>(Deadline - StartCount) / static_cast<double>(Frequency);
    return flags;
}
