// Table row of a symbol size, refusing indexes a test got wrong. Indexes
// 0..29 are the ECC200 sizes, in the order of the engine's table; 30..47 the
// rectangular extension sizes, which the builder takes from its own table
// (written from the standard's list and checked against zint), so that the
// engine's rows for them are tested against something they did not come from.
#pragma once

#include "decoding/SymbolTable.h"

namespace dmtest {

constexpr int kEcc200SizeCount = 30;
constexpr int kBuilderSizeCount = 48;   // ECC200 sizes, then the extension sizes

const dm::SymbolAttributes& Attributes(int sizeIndex);

// Data codewords of the size (blocks x data per block, less 2 for 144 x 144).
int DataCapacity(int sizeIndex);

}  // namespace dmtest
