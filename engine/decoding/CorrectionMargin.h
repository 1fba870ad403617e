// How far a corrected symbol lay from a valid one, judged against the chance
// that an arbitrary word would have decoded at all.
#pragma once

#include "ReadCodewords.h"

namespace dm::decoding {

// A word of n codewords with r check codewords decodes when it lies within
// e codeword errors of a codeword; a random word does so with probability
// sum over i <= e of C(n, i) 255^i / 256^r. Answers -log10 of the product of
// that probability over the blocks of symbol size `index`, with e the number
// of codewords that correction changed in each block. Large answers mean
// the read is hard to reach by chance.
double CorrectionMarginDigits(int index, const CodewordRead& read);

// Per block of symbol size `index`: how many codewords differ between `raw`
// and `corrected` (both in interleaved order) into changedInBlock[block].
void CountChangesPerBlock(int index, const unsigned char* raw, const unsigned char* corrected, int* changedInBlock);

// The same from the codewords as read (`raw`) and after correction
// (`corrected`), both in interleaved order.
double CorrectionMarginDigits(int index, const unsigned char* raw, const unsigned char* corrected);

}  // namespace dm::decoding
