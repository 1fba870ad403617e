// The codeword stream of one symbol: data padded to the symbol's capacity,
// split into blocks, protected block by block and interleaved. Codeword i of
// block b (data first, then check codewords) sits at stream position b + i x
// blocks; in the 144 x 144 symbol the last two blocks are one data codeword
// short, which shifts their check codewords one stride earlier.
#pragma once

#include <cstdint>
#include <vector>

namespace dmtest {

// Data codewords followed by pads up to the data capacity of the size: first
// 129, then 129 randomised by the 253-state algorithm on its 1-based position.
// Throws std::invalid_argument when the data do not fit.
std::vector<std::uint8_t> PadData(int sizeIndex, const std::vector<std::uint8_t>& data);

int BlockCount(int sizeIndex);
int BlockDataCount(int sizeIndex, int block);
// Stream positions of the codewords of one block, data then check codewords.
std::vector<int> BlockPositions(int sizeIndex, int block);

// Padded data (exactly the data capacity) -> whole interleaved stream with
// the check codewords of every block.
std::vector<std::uint8_t> AddErrorCorrection(int sizeIndex, const std::vector<std::uint8_t>& paddedData);

// The codewords of one block gathered out of a stream.
std::vector<std::uint8_t> BlockCodewords(int sizeIndex, const std::vector<std::uint8_t>& stream, int block);

}  // namespace dmtest
