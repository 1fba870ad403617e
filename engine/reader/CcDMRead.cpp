#include "../interface/CcDMRead.h"

#include "../interface/StatusCodes.h"
#include "ReadState.h"

CcDMRead::CcDMRead() : State(std::make_unique<dm::reader::ReadState>()) {}

CcDMRead::~CcDMRead() = default;

int CcDMRead::Read(CDib* image, CcDMCode* code)
{
    if (!image || !code)
        return dm::kFlagNotDecoded;
    return State->Read(*image, *code);
}

int CcDMRead::ReadAll(CDib* image, CcDMCode* code, std::vector<std::unique_ptr<CcDMCode>>& symbols)
{
    if (!image || !code)
        return dm::kFlagNotDecoded;
    return State->Read(*image, *code, &symbols);
}
