// Reed-Solomon correction of an ECC200 symbol's codewords, block by block.
#pragma once

#include <span>

namespace dm {

// Corrects `codewords` (all codewords of a symbol of `columns` x `rows`
// modules, in placement order, blocks interleaved) in place.
// Answers 130 when every block decoded, 132 when the size is unknown, the
// buffer is shorter than the symbol's codeword count, or a block holds more
// errors than it can correct. `errorCount` (may be null) receives the number
// of corrected codewords over all blocks, or -1 after a failed block; it is
// left alone when the size or buffer is rejected. Blocks before a failed one
// stay corrected; later ones are not touched.
// All working storage is fixed-size and local to the call: it cannot run out
// of memory (so it never answers 131) and may run on several threads at once.
int RSDecode(std::span<unsigned char> codewords, int columns, int rows, int* errorCount);

}  // namespace dm
