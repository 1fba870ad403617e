#include "../interface/CcDMRead.h"
#include "../interface/StatusCodes.h"

// Placeholder until sampling lands: no candidate is ever accepted.
int CcDMRead::SampleAndDecode()
{
    return dm::kInvalidModuleCount;
}
