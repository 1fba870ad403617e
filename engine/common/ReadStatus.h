// The one status type inside the engine. Every stage answers one of these;
// the driver turns them into the documented codes of CcDMCode at the end.
#pragma once

namespace dm {

enum class ReadStatus {
    Ok,
    NoContrast,          // no binarisation of the samples had any contrast
    OutOfMemory,
    TooManyErrors,
    InvalidData,
    InvalidModuleCount,
    ScanError,
    RoiTooSmall,
    TimedOut,
    NoCodeFound,
    ModuleSizeError,
};

}  // namespace dm
