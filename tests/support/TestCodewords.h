// Small helpers to make data codewords for tests and to damage a codeword
// stream in chosen Reed-Solomon blocks.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace dmtest {

// ASCII encodation: two digits in a row become one codeword (130 + value),
// bytes up to 127 become byte + 1, bytes from 128 an upper shift (235)
// followed by byte - 127.
std::vector<std::uint8_t> AsciiCodewords(std::string_view bytes);

// Three C40, Text or X12 values (each 0..39) packed into two codewords.
std::vector<std::uint8_t> PackTriple(int v1, int v2, int v3);

// Four 6-bit EDIFACT values packed into three codewords.
std::vector<std::uint8_t> PackEdifact(int u1, int u2, int u3, int u4);

// A byte randomised by the 255-state algorithm for the 1-based position it
// takes in the data codewords (Base256 lengths and bytes).
std::uint8_t Randomise255(int value, int position);

// Changes count codewords of one block of a whole interleaved stream (each
// XORed with a nonzero value), at distinct positions picked from seed.
// Answers the stream positions that were changed, in ascending order.
std::vector<int> DamageBlock(std::vector<std::uint8_t>& stream, int sizeIndex, int block, int count,
                             std::uint32_t seed = 1);

}  // namespace dmtest
