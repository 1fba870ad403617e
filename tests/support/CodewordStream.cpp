/*
 * Builds the codeword streams the tests feed to one symbol size. PadData fills the data to
 * capacity first. AddErrorCorrection then computes each block's check codewords and writes them
 * back interleaved, and BlockCodewords gathers one block out of such a stream. BlockDataCount and
 * BlockPositions alone define the block layout, so writing and gathering agree.
 */
#include "CodewordStream.h"

#include <stdexcept>

#include "ReedSolomonEncoder.h"
#include "SizeAttributes.h"
#include "decoding/SymbolTable.h"

namespace dmtest {

std::vector<std::uint8_t> PadData(int sizeIndex, const std::vector<std::uint8_t>& data)
{
    const size_t capacity = static_cast<size_t>(DataCapacity(sizeIndex));
    if (data.size() > capacity)
        throw std::invalid_argument("data do not fit the symbol");
    std::vector<std::uint8_t> padded = data;
    // Only the first pad is the plain 129, and input that already fills the capacity gets no pad
    // at all.
    if (padded.size() < capacity)
        padded.push_back(129);
    while (padded.size() < capacity) {
        // Position counts the whole padded stream from 1. Worked example: at position 2, 149 x 2 %
        // 253 = 45 gives 129 + 45 + 1 = 175; at position 3, 447 % 253 = 194 gives 324, which wraps
        // to 70.
        const int position = static_cast<int>(padded.size()) + 1;
        int value = 129 + (149 * position) % 253 + 1;
        if (value > 254)
            value -= 254;
        padded.push_back(static_cast<std::uint8_t>(value));
    }
    return padded;
}

int BlockCount(int sizeIndex)
{
    return Attributes(sizeIndex).blocks;
}

int BlockDataCount(int sizeIndex, int block)
{
    const dm::SymbolAttributes& a = Attributes(sizeIndex);
    if (block < 0 || block >= a.blocks)
        throw std::invalid_argument("block out of range");
    // Data codewords are dealt to the blocks in turn; the 144 x 144 symbol's
    // 1558 leave the last two blocks one short.
    const int total = DataCapacity(sizeIndex);
    // Example: 20 data codewords over 3 blocks give 6 each, plus one for blocks 0 and 1, so 7, 7,
    // 6.
    return total / a.blocks + (block < total % a.blocks ? 1 : 0);
}

std::vector<int> BlockPositions(int sizeIndex, int block)
{
    const dm::SymbolAttributes& a = Attributes(sizeIndex);
    const int length = BlockDataCount(sizeIndex, block) + a.eccPerBlock;
    std::vector<int> positions(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        positions[i] = block + i * a.blocks;
    return positions;
}

std::vector<std::uint8_t> BlockCodewords(int sizeIndex, const std::vector<std::uint8_t>& stream, int block)
{
    std::vector<std::uint8_t> codewords;
    for (int p : BlockPositions(sizeIndex, block))
        codewords.push_back(stream.at(static_cast<size_t>(p)));
    return codewords;
}

std::vector<std::uint8_t> AddErrorCorrection(int sizeIndex, const std::vector<std::uint8_t>& paddedData)
{
    const dm::SymbolAttributes& a = Attributes(sizeIndex);
    if (paddedData.size() != static_cast<size_t>(DataCapacity(sizeIndex)))
        throw std::invalid_argument("padded data must fill the symbol's capacity");
    std::vector<std::uint8_t> stream(static_cast<size_t>(dm::CodewordBufferSize(a)), 0);
    for (int b = 0; b < a.blocks; ++b) {
        const std::vector<int> positions = BlockPositions(sizeIndex, b);
        const int dataCount = BlockDataCount(sizeIndex, b);
        std::vector<std::uint8_t> data;
        // Because data are dealt round-robin, the data positions of all blocks cover 0 to capacity
        // - 1 exactly, so each data codeword keeps its own index. With 20 codewords in 3 blocks
        // the check codewords start at 20 (block 2), 21 (block 0) and 22 (block 1).
        for (int i = 0; i < dataCount; ++i)
            data.push_back(paddedData[static_cast<size_t>(positions[i])]);
        const std::vector<std::uint8_t> check = ReedSolomonCheckCodewords(data, a.eccPerBlock);
        for (int i = 0; i < dataCount; ++i)
            stream[static_cast<size_t>(positions[i])] = data[i];
        for (int j = 0; j < a.eccPerBlock; ++j)
            stream[static_cast<size_t>(positions[dataCount + j])] = check[j];
    }
    return stream;
}

}  // namespace dmtest
