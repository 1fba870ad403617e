/*
 * Translates internal read statuses into the documented result codes, and moves values between a
 * CcDMCode and the engine: tuning fields become finder and sampler settings, corners are written
 * in, and Copy duplicates a whole record. Copy bounds the text so that the destination buffer
 * always ends in a terminator.
 */
#include "Record.h"

#include <algorithm>
#include <cstring>

#include "../interface/StatusCodes.h"

namespace dm::reader {

int StatusCode(ReadStatus status)
{
    switch (status) {
    case ReadStatus::Ok:
        return kNoErrors;
    case ReadStatus::NoContrast:
        return 0;
    case ReadStatus::OutOfMemory:
        return kOutOfMemory;
    case ReadStatus::TooManyErrors:
        return kTooManyErrors;
    case ReadStatus::InvalidData:
        return kInvalidData;
    case ReadStatus::InvalidModuleCount:
        return kInvalidModuleCount;
    case ReadStatus::ScanError:
        return kScanError;
    case ReadStatus::RoiTooSmall:
        return kRoiTooSmall;
    case ReadStatus::TimedOut:
        return kTimedOut;
    case ReadStatus::NoCodeFound:
        return kNoCodeFound;
    case ReadStatus::ModuleSizeError:
        return kModuleSizeError;
    }
    // A status value outside the listed cases also falls to 0, the same code as NoContrast.
    return 0;
}

location::FinderSettings Record::FinderSettings() const
{
    // Fields not set below keep the defaults of location::FinderSettings.
    location::FinderSettings s;
    s.MinModuleSize = code.MinModuleSize;
    s.TrackStep = code.TrackStep;
    s.EdgeWindow = code.EdgeWindow;
    s.Contrast = code.Contrast;
    s.EdgeAdapt = code.EdgeAdapt;
    s.TrackSettle = code.TrackSettle;
    s.ProbeReach = code.ProbeReach;
    s.MaxSlope = code.MaxSlope;
    s.MaxDeviation = code.MaxDeviation;
    s.MaxGap = code.MaxGap;
    s.Straight = code.Straight;
    // From effort 1 the leg reaches the thinnest extension size, with room
    // for a first edge traced short of its corners.
    if (code.Effort >= 1) {
        s.LegReach = 20;
        s.MeasuredLengths = true;
        s.FollowSlope = true;
    }
    return s;
}

sampling::SamplerSettings Record::SamplerSettings() const
{
    // Only these five fields come from the record; MinModuleSize, Contrast and EdgeWindow are the
    // same record fields that the finder's settings also use.
    sampling::SamplerSettings s;
    s.MinModuleSize = code.MinModuleSize;
    s.MaxModuleSize = code.MaxModuleSize;
    s.MaxPitchRatio = code.MaxPitchRatio;
    s.Contrast = code.Contrast;
    s.EdgeWindow = code.EdgeWindow;
    return s;
}

void Record::SetCorners(const CPoint (&corners)[4])
{
    for (int i = 0; i < 4; ++i)
        code.Corners[i] = corners[i];
}

}  // namespace dm::reader

namespace dm::reader {

void Record::Copy(const CcDMCode& from, CcDMCode& to)
{
    to.Straight = from.Straight;
    to.ErrorCorrectionFlag = from.ErrorCorrectionFlag;
    to.Error = from.Error;
    for (int i = 0; i < 4; ++i)
        to.Corners[i] = from.Corners[i];
    to.Size = from.Size;
    to.FNC1 = from.FNC1;
    to.ErrorCount = from.ErrorCount;
    to.AutoSize = from.AutoSize;
    to.Progress = from.Progress;
    to.Timeout = from.Timeout;
    to.ExecTime = from.ExecTime;
    to.MinModuleSize = from.MinModuleSize;
    to.MaxModuleSize = from.MaxModuleSize;
    to.TrackStep = from.TrackStep;
    to.EdgeWindow = from.EdgeWindow;
    to.Contrast = from.Contrast;
    to.EdgeAdapt = from.EdgeAdapt;
    to.TrackSettle = from.TrackSettle;
    to.ProbeReach = from.ProbeReach;
    to.MaxSlope = from.MaxSlope;
    to.MaxDeviation = from.MaxDeviation;
    to.MaxGap = from.MaxGap;
    to.MaxPitchRatio = from.MaxPitchRatio;
    to.Polarity = from.Polarity;
    to.ModuleSize = from.ModuleSize;
    to.SAPosition = from.SAPosition;
    to.SATotal = from.SATotal;
    to.CodeFileID = from.CodeFileID;
    to.SAReceived = from.SAReceived;
    to.Effort = from.Effort;
    to.Strict = from.Strict;
    // Reset first, so a record that lacks either text buffer ends with an empty text length.
    to.TextLen = 0;
    if (to.Text && from.Text) {
        // A negative length copies nothing, and the length is capped one short of the buffer so
        // the terminator fits: with a 256-byte buffer, a TextLen of 300 copies 255 bytes and sets
        // Text[255] to 0.
        const int length = from.TextLen < 0 ? 0 : std::min(from.TextLen, CcDMCode::kTextBufferSize - 1);
        std::memcpy(to.Text, from.Text, static_cast<size_t>(length));
        to.Text[length] = 0;
        to.TextLen = length;
    }
}

}  // namespace dm::reader
