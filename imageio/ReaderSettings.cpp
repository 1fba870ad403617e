/*
 * Starts a CcDMCode reader afresh and copies these settings onto it in one fixed order; zoom,
 * mirror and the region are left for the caller to apply to the image.
 */
#include "ReaderSettings.h"

#include "CcDMCode.h"

namespace dorvane {

void ReaderSettings::Apply(CcDMCode& code, int effort) const
{
    code.Initialise(1);
    code.SetContrast(edgeThreshold);
    code.SetEdgeAdapt(adaptive);
    code.SetMinModuleSize(moduleSize);
    code.SetTimeout(timeout);
    // When SetSize refuses the given rows and columns, the reader finds the size automatically
    // instead.
    if (!code.SetSize(rows, columns))
        code.SetAutoSize();
    code.SetErrorCorrectionFlag(noEcc ? 0 : 1);
    code.SetEffort(effort);
    code.SetStrict(strict ? 1 : 0);
    if (straightness > 0)
        code.SetStraight(straightness);
    // After SetMinModuleSize, which sets its own gap.
    if (gap > 0)
        code.SetMaxGap(gap);
}

}  // namespace dorvane
