/*
 * Maps measured row and column counts to a row of the symbol table. The nearest ECC200 row, by the
 * sum of both deviations, is accepted only within that row's own tolerances. Only when that fails
 * and the caller asks for extensions is an exact table match tried, and it is kept only if it
 * names an extension size.
 */
#include "MatchSymbolSize.h"

#include <cstdlib>

#include "SymbolTable.h"

namespace dm::decoding {

namespace {

int NearestEcc200Size(int rows, int columns)
{
    int best = -1;
    long bestRowDev = 0, bestColDev = 0, bestSum = 0;
    for (int i = 0; i < kSymbolSizeCount; ++i) {
        // long: a wild measurement must not overflow the deviations.
        const long dR = std::labs(static_cast<long>(kSymbolTable[i].rows) - rows);
        const long dC = std::labs(static_cast<long>(kSymbolTable[i].columns) - columns);
        // Strict less-than keeps the earlier row on a tie; a sum of 0 is an exact match, so the
        // search stops there.
        if (best < 0 || dR + dC < bestSum) {
            best = i;
            bestRowDev = dR;
            bestColDev = dC;
            bestSum = dR + dC;
            if (bestSum == 0)
                break;
        }
    }
    if (bestRowDev <= kSymbolTable[best].rowTolerance && bestColDev <= kSymbolTable[best].columnTolerance)
        return best;
    return -1;
}

}  // namespace

int MatchSymbolSize(int rows, int columns, SizeSearch search)
{
    const int classic = NearestEcc200Size(rows, columns);
    if (classic >= 0 || search == SizeSearch::Ecc200)
        return classic;
    const int exact = FindSymbolSize(rows, columns);
    // The exact search can also answer an ECC200 row, which the nearest-size search would already
    // have accepted; the filter keeps only extension sizes.
    return IsExtensionSize(exact) ? exact : -1;
}

}  // namespace dm::decoding
