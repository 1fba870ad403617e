/*
 * Thin front end that forwards each read to a ReadState, owned through a unique pointer and
 * created with the reader.
 */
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
    const int flags = Read(image, code);
    // Only a decoded result is copied into a new record appended to symbols; earlier entries stay.
    if (flags & dm::kFlagDecoded) {
        auto symbol = std::make_unique<CcDMCode>();
        symbol->CopyRecord(*code);
        symbols.push_back(std::move(symbol));
    }
    return flags;
}
