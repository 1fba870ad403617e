// Status and progress codes that a read leaves in CcDMCode, and their texts.
#pragma once

#include <string>

namespace dm {

// Status codes (CcDMCode::GetError). 0 means no read has set a status yet.
enum Status : int {
    kNoErrors = 130,
    kOutOfMemory = 131,
    kTooManyErrors = 132,
    kInvalidData = 133,
    kInvalidModuleCount = 134,
    kScanError = 135,
    kRoiTooSmall = 136,
    kRoiUnsupported = 137,
    kTimedOut = 138,
    kNoCodeFound = 139,
    kInvalidSAData = 140,
    kSAFileIdMismatch = 141,
    kModuleSizeError = 142,
    kDuplicateSA = 143,
    kSASizeMismatch = 144,
};

// Progress codes (CcDMCode::GetProgress): an ordered scale, later stages higher.
enum Progress : int {
    kNoEdgesFound = 145,
    kInitialEdgeFound = 146,
    kVerticalEdgeFound = 147,
    kOtherEdgesFound = 148,
    kPitchFound = 149,
    kValidSizeFound = 150,
    kModulesSampled = 151,
    kBytesExtracted = 152,
    kCorrectionDone = 153,
    kDataDecoded = 154,
};

// Flags answered by CcDMRead::Read.
enum ReadFlags : int {
    kFlagDecoded = 1,
    kFlagSetComplete = 2,
    kFlagSAAccepted = 4,
    kFlagNotDecoded = 16,
};

// Text of a status or progress code, or nullptr when the code has none.
const char* MessageText(int id);

// "<status text> [<progress text>]", as CcDMCode::ReportError answers it.
std::string ReportText(int status, int progress);

}  // namespace dm
