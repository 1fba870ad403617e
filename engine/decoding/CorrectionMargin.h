// How far a corrected symbol lay from a valid one, judged against the chance
// that an arbitrary word would have decoded at all.
#pragma once

namespace dm {

// A word of n codewords with r check codewords decodes when it lies within
// e codeword errors of a codeword; a random word does so with probability
// sum over i <= e of C(n, i) 255^i / 256^r. Answers -log10 of the product of
// that probability over the blocks of symbol size `index`, with e the number
// of codewords that correction changed in each block (`raw` as read,
// `corrected` after correction, both in interleaved order). Large answers
// mean the read is hard to reach by chance.
double CorrectionMarginDigits(int index, const unsigned char* raw, const unsigned char* corrected);

}  // namespace dm
