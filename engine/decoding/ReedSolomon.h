// Reed-Solomon correction of an ECC200 symbol's codewords, block by block.
#pragma once

#include <span>

#include "../common/ReadStatus.h"

namespace dm::decoding {

// Corrects `codewords` (all codewords of a symbol of `columns` x `rows`
// modules, in placement order, blocks interleaved) in place.
// Answers Ok when every block decoded, TooManyErrors when the size is unknown, the
// buffer is shorter than the symbol's codeword count, or a block holds more
// errors than it can correct. `errorCount` (may be null) receives the number
// of corrected codewords over all blocks, or -1 after a failed block; it is
// left alone when the size or buffer is rejected. Blocks before a failed one
// stay corrected; later ones are not touched.
// All working storage is fixed-size and local to the call: it cannot run out
// of memory and may run on several threads at once.
ReadStatus RSDecode(std::span<unsigned char> codewords, int columns, int rows, int* errorCount);

}  // namespace dm::decoding
