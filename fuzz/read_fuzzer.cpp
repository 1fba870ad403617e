// CcDMRead::Read on a small image whose geometry, depth, row order, region,
// mirroring and every reader parameter come from the input (see ReadInput.h).
// A positive time limit is cut to at most 50 ms so that a run stays fast;
// zero (no limit) and negative limits are used as they come.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "CDib.h"
#include "CcDMCode.h"
#include "CcDMRead.h"
#include "FuzzCheck.h"
#include "ReadInput.h"
#include "StatusCodes.h"

namespace {

void ApplyParameters(const dmfuzz::ReadInput& in, CcDMCode& code)
{
    code.Initialise(in.initialise);
    code.SetStraight(in.straight);
    code.SetErrorCorrectionFlag(in.errorCorrection);
    code.SetTimeout(in.timeout > 0 ? 1 + (in.timeout - 1) % 50 : in.timeout);
    code.SetContrast(in.contrast);
    code.SetEdgeAdapt(in.edgeAdapt);
    code.SetMinModuleSize(in.minModuleSize);
    code.SetMaxGap(in.maxGap);
    code.SetEffort(in.effort);
    if (in.sizeChoice == 0)
        code.SetAutoSize();
    else if (in.sizeChoice == 1)
        code.SetSize(in.sizeRows, in.sizeColumns);
    else if (in.sizeChoice == 2)
        code.SetSize(CSize{in.sizeColumns, in.sizeRows});
}

// What every read must leave behind, whatever the image.
void CheckOutcome(int flags, const CcDMCode& code)
{
    using namespace dm;
    FUZZ_CHECK((flags & ~(kFlagDecoded | kFlagSetComplete | kFlagSAAccepted | kFlagNotDecoded)) == 0);
    FUZZ_CHECK(((flags & kFlagDecoded) != 0) != ((flags & kFlagNotDecoded) != 0));
    FUZZ_CHECK(code.GetError() == 0 || (code.GetError() >= kNoErrors && code.GetError() <= kSASizeMismatch));
    FUZZ_CHECK(code.GetProgress() >= kNoEdgesFound && code.GetProgress() <= kDataDecoded);
    FUZZ_CHECK(code.GetExecTime() >= 0.0);
    const int length = code.GetTextLen();
    if (flags & kFlagDecoded) {
        FUZZ_CHECK(length >= 0 && length < CcDMCode::kTextBufferSize);
        FUZZ_CHECK(code.GetText()[length] == 0);
        const int error = code.GetError();
        FUZZ_CHECK(error == kNoErrors || error == kInvalidSAData || error == kSAFileIdMismatch ||
                   error == kDuplicateSA || error == kSASizeMismatch);
        const CSize size = code.GetSize();
        CcDMCode probe;
        FUZZ_CHECK(probe.SetSize(size.cy, size.cx) == 1);   // a decoded symbol has a table size
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    dmfuzz::ByteReader reader(data, size);
    const dmfuzz::ReadInput in = dmfuzz::ReadInput::Parse(reader);

    dmfuzz::StoredRows rows(in, reader);
    CDib image;
    image.Attach(rows.top, in.width, in.height, rows.pitch, in.depth);
    image.SetMirror((in.flags & dmfuzz::kMirrorX) != 0, (in.flags & dmfuzz::kMirrorY) != 0);
    if (in.flags & dmfuzz::kSetRoi)
        image.SetRoi(CRect{in.roi[0], in.roi[1], in.roi[2], in.roi[3]});

    CcDMCode code;
    ApplyParameters(in, code);
    CcDMRead driver;
    CheckOutcome(driver.Read(&image, &code), code);
    // A second read with the same driver and record reuses the grids and the
    // codeword buffer and carries the structured-append state over.
    if (in.flags & dmfuzz::kReadTwice)
        CheckOutcome(driver.Read(&image, &code), code);
    return 0;
}
