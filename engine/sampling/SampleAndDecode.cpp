#include <cmath>
#include <new>

#include "../interface/CcDMRead.h"
#include "../interface/StatusCodes.h"
#include "MatchSymbolSize.h"

namespace {

double Distance(CPoint a, CPoint b)
{
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

int RoundedDistance(CPoint a, CPoint b)
{
    return static_cast<int>(std::floor(Distance(a, b) + 0.5));
}

// Size in modules of a side measured with a pitch in thousandths of a pixel.
int ModulesAlong(double length, int pitch)
{
    const double n = std::floor(length * 1000.0 / pitch + 0.5);
    // Anything this far beyond the largest symbol fails the size match anyway.
    return n > 1e6 ? 1000000 : static_cast<int>(n);
}

}  // namespace

// Turns the candidate quadrilateral in Code into decoded text, or into the
// status that tells the finder to try something else (anything but 130).
int CcDMRead::SampleAndDecode()
{
    CcDMCode& code = *Code;
    const CPoint* c = code.Corners;
    BinarisationAttempts = 0;

    // A quadrilateral with a side shorter than seven of the smallest modules
    // cannot hold even the smallest symbol.
    const int shortest = 7 * code.MinModuleSize;
    if (RoundedDistance(c[0], c[3]) < shortest || RoundedDistance(c[0], c[1]) < shortest ||
        RoundedDistance(c[2], c[1]) < shortest || RoundedDistance(c[2], c[3]) < shortest)
        return dm::kScanError;

    int status;
    if (ReplayFailedCandidate(status))
        return status;
    status = SampleAndDecodeCandidate();
    RememberFailedCandidate(status);
    return status;
}

int CcDMRead::SampleAndDecodeCandidate()
{
    CcDMCode& code = *Code;
    const CPoint* c = code.Corners;
    try {
        if (code.AutoSize) {
            const int status = MeasureModulePitch();
            if (status != dm::kNoErrors)
                return status;
            code.Size.cx = ModulesAlong(Distance(c[3], c[0]), code.ModuleSize.cx);
            code.Size.cy = ModulesAlong(Distance(c[3], c[2]), code.ModuleSize.cy);
        }
        const int index = dm::MatchSymbolSize(code.Size.cy, code.Size.cx);
        if (index < 0) {
            code.Error = dm::kInvalidModuleCount;
            return dm::kInvalidModuleCount;
        }
        code.RaiseProgress(dm::kValidSizeFound);
        PrepareCandidate(index);

        SampleModules();

        // Median first: it shrugs off a stray sample in either direction.
        // Then the extremes, for modules that print too thin or too bold, and
        // finally local thresholds for uneven light.
        const C2DArray* const sources[3] = {&SampleMedian, &SampleMax, &SampleMin};
        int result = 0;
        for (int attempt = 0; attempt < 6; ++attempt) {
            const C2DArray& source = *sources[attempt % 3];
            const int binarised = attempt < 3 ? BinariseGlobal(source) : BinariseAdaptive(source);
            if (!binarised)
                break;
            ++BinarisationAttempts;
            result = ReadCodewords();
            if (result == dm::kNoErrors || CheckTimeout())
                break;
        }
        if (result != dm::kNoErrors)
            return result;
        // Out of time with the codewords corrected: the data stay undecoded,
        // and the candidate must not pass for a read symbol.
        if (CheckTimeout())
            return dm::kTimedOut;

        const int decoded = DecodeData(Codewords.get(), code.Text, DataCodewords, code.TextLen);
        if (code.ErrorCorrectionFlag && decoded != dm::kNoErrors) {
            code.Error = dm::kInvalidData;
            return dm::kNoErrors;
        }
        code.RaiseProgress(dm::kDataDecoded);
        code.Error = dm::kNoErrors;
        return dm::kNoErrors;
    } catch (const std::bad_alloc&) {
        code.Error = dm::kOutOfMemory;
        return dm::kOutOfMemory;
    }
}
