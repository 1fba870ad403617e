// Matches a measured symbol size against the ECC200 sizes.
#pragma once

namespace dm::decoding {

// Row of the symbol table nearest to (rows, columns) by the sum of both
// deviations (the first row wins a tie), or -1 when that row's own row or
// column tolerance is exceeded.
int MatchSymbolSize(int rows, int columns);

}  // namespace dm::decoding
