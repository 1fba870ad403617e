#include "Record.h"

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
    return 0;
}

location::FinderSettings Record::FinderSettings() const
{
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
    if (code.Effort >= 1)
        s.LegReach = 20;
    return s;
}

sampling::SamplerSettings Record::SamplerSettings() const
{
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
