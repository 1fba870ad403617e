// Module grid -> codewords: the placement walk run backwards over a
// binarised mapping matrix, then Reed-Solomon correction block by block.
#pragma once

#include <span>
#include <vector>

#include "../common/ReadStatus.h"
#include "../interface/C2DArray.h"

namespace dm::decoding {

// Blocks of the largest symbol.
constexpr int kMaxBlocks = 10;

// What the correction of one module grid came to.
struct CodewordRead {
    // Ok; InvalidModuleCount when the grid or the buffer do not fit the
    // size (nothing was read); TooManyErrors when a block could not be
    // corrected (earlier blocks stay corrected, later ones untouched).
    ReadStatus Result = ReadStatus::InvalidModuleCount;
    // Codewords corrected over all blocks, or -1 after a failed block.
    int ErrorCount = 0;
    // Per block: codewords that correction changed, and how many it could
    // have corrected at most. Enough to judge how far the read lay from a
    // valid symbol (see CorrectionMargin.h).
    int BlockCount = 0;
    int ChangedInBlock[kMaxBlocks] = {};
    int CapacityOfBlock[kMaxBlocks] = {};
};

// Reads the codewords of `modules` (the mapping matrix of a symbol of
// `rows` x `columns`; bit 0 of a cell set means on) into `codewords` in
// placement order and corrects them in place. `codewords` must hold the
// symbol's codeword count; anything past it is left alone.
CodewordRead ReadCodewords(const C2DArray& modules, int rows, int columns, std::span<unsigned char> codewords);

// The placement walk alone, over a mapping matrix of mapRows x mapColumns
// cells: each visited codeword is written to `codewords` while there is
// room. Answers the number of codewords the walk visited. With `visited`,
// also the cells it took bits from (row-major, 1 each).
int ExtractCodewords(const C2DArray& modules, int mapRows, int mapColumns, std::span<unsigned char> codewords,
                     std::vector<unsigned char>* visited = nullptr);

}  // namespace dm::decoding
