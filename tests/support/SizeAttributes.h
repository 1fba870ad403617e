// Table row of a symbol size, refusing indexes a test got wrong.
#pragma once

#include <stdexcept>

#include "decoding/SymbolTable.h"

namespace dmtest {

inline const dm::SymbolAttributes& Attributes(int sizeIndex)
{
    if (sizeIndex < 0 || sizeIndex >= dm::kSymbolSizeCount)
        throw std::invalid_argument("size index out of range");
    return dm::kSymbolTable[sizeIndex];
}

}  // namespace dmtest
