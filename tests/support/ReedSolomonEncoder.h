// Reed-Solomon error correction codewords over GF(256) with the field
// polynomial 0x12D and generator roots 2^1 .. 2^E, as ECC200 uses them.
// Written from the textbook generator-polynomial division, apart from the
// engine's decoder, so that each can be checked against the other.
#pragma once

#include <cstdint>
#include <vector>

namespace dmtest {

std::uint8_t GfMultiply(std::uint8_t a, std::uint8_t b);
// 2 raised to the power e (any e >= 0).
std::uint8_t GfPowerOfTwo(int e);

// The eccCount check codewords that follow these data codewords in a block.
std::vector<std::uint8_t> ReedSolomonCheckCodewords(const std::vector<std::uint8_t>& data, int eccCount);

// Syndromes S_k = c(2^k), k = 1 .. eccCount, of a whole block (data then
// check codewords, first codeword the highest power). All zero for a valid block.
std::vector<std::uint8_t> ReedSolomonSyndromes(const std::vector<std::uint8_t>& block, int eccCount);

}  // namespace dmtest
