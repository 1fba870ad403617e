// Matches a measured symbol size against the table.
#pragma once

namespace dm::decoding {

// Which rows of the table a match may answer.
enum class SizeSearch {
    Ecc200,          // the 30 ECC200 sizes: the classic chain's search
    WithExtensions,  // those first, then the rectangular extension sizes
};

// Row of the symbol table nearest to (rows, columns) by the sum of both
// deviations (the first row wins a tie), or -1 when that row's own row or
// column tolerance is exceeded.
//
// With the extension sizes the ECC200 answer stands whenever there is one;
// only counts that no ECC200 size accepts may name an extension size, and
// only one that equals them exactly (their tolerances are 0). Measured
// counts of an ECC200 symbol therefore never turn into an extension size,
// and no extension size lies within an ECC200 size's tolerance.
int MatchSymbolSize(int rows, int columns, SizeSearch search = SizeSearch::Ecc200);

}  // namespace dm::decoding
