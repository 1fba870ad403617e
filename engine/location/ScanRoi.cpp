#include "../interface/CcDMRead.h"
#include "../interface/StatusCodes.h"

// Placeholder until the finder lands: nothing is found.
int CcDMRead::ScanRoi()
{
    return dm::kNoCodeFound;
}
