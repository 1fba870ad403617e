// Between the mapping matrix and the whole symbol: every data region gets its
// solid left column and bottom row and its dashed top row and right column.
// Mapping row r is symbol row 1 + r + 2 (r / region rows) from the top, mapping
// column c is symbol column 1 + c + 2 (c / region columns) from the left.
#pragma once

#include "ModuleMatrix.h"

namespace dmtest {

// The full module matrix of the symbol with this size index and mapping matrix.
ModuleMatrix AddFinderPatterns(int sizeIndex, const ModuleMatrix& mapping);

// The mapping matrix inside a full module matrix of this size index.
ModuleMatrix ExtractMapping(int sizeIndex, const ModuleMatrix& modules);

}  // namespace dmtest
