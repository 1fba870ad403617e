/*
 * Scores a corrected symbol by -log10 of the chance that a random word would decode, summed over
 * its blocks. Both entry points hand per-block change counts to MarginDigits. They answer 0 for an
 * index outside the table, a null array, or a read whose block count disagrees with the table.
 */
#include "CorrectionMargin.h"

#include <cmath>

#include "SymbolTable.h"

namespace dm::decoding {

namespace {

double MarginDigits(const SymbolAttributes& a, int index, const int* changedInBlock)
{
    double digits = 0.0;
    for (int b = 0; b < a.blocks; ++b) {
        const int n = BlockLength(index, b);
        const int changed = changedInBlock[b];
        // sum of C(n, i) 255^i for i <= changed, in doubles: at most
        // 255^34 x 2^255, well inside their range.
        double term = 1.0, sum = 1.0;
        // term stays equal to C(n, i) 255^i. For n 10 and one change, sum is 2551, so a block with
        // 5 check codewords scores 12.04 - 3.41, about 8.63.
        for (int i = 1; i <= changed; ++i) {
            term *= 255.0 * (n - i + 1) / i;
            sum += term;
        }
        digits += a.eccPerBlock * std::log10(256.0) - std::log10(sum);
    }
    return digits;
}

}  // namespace

double CorrectionMarginDigits(int index, const CodewordRead& read)
{
    if (index < 0 || index >= kTableSizeCount || read.BlockCount != kSymbolTable[index].blocks)
        return 0.0;
    return MarginDigits(kSymbolTable[index], index, read.ChangedInBlock);
}

double CorrectionMarginDigits(int index, const unsigned char* raw, const unsigned char* corrected)
{
    if (index < 0 || index >= kTableSizeCount || !raw || !corrected)
        return 0.0;
    int changed[kMaxBlocks] = {};
    CountChangesPerBlock(index, raw, corrected, changed);
    return MarginDigits(kSymbolTable[index], index, changed);
}

void CountChangesPerBlock(int index, const unsigned char* raw, const unsigned char* corrected, int* changedInBlock)
{
    const SymbolAttributes& a = kSymbolTable[index];
    for (int b = 0; b < a.blocks && b < kMaxBlocks; ++b) {
        const int n = BlockLength(index, b);
        changedInBlock[b] = 0;
        for (int i = 0; i < n; ++i) {
            // Codewords are interleaved: codeword i of block b sits at b + i x blocks, so with 2
            // blocks, block 1 holds positions 1, 3, 5 and so on.
            const int at = b + i * a.blocks;
            changedInBlock[b] += raw[at] != corrected[at];
        }
    }
}

}  // namespace dm::decoding
