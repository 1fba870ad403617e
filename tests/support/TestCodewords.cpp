/*
 * Builds data codewords by hand for tests: ASCII encodation, C40/Text/X12 triples, EDIFACT
 * quadruples and the 255-state randomising. DamageBlock corrupts a chosen number of codewords of
 * one interleaved block with a seeded generator, so the same seed gives the same damage.
 */
#include "TestCodewords.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "CodewordStream.h"

namespace dmtest {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<std::uint8_t> AsciiCodewords(std::string_view bytes)
{
    std::vector<std::uint8_t> codewords;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int b = static_cast<unsigned char>(bytes[i]);
        // A digit pair takes one codeword and skips the second digit: "12" gives 130 + 12 = 142.
        if (i + 1 < bytes.size() && IsDigit(bytes[i]) && IsDigit(bytes[i + 1])) {
            codewords.push_back(static_cast<std::uint8_t>(130 + 10 * (b - '0') + (bytes[i + 1] - '0')));
            ++i;
        } else if (b >= 128) {
            codewords.push_back(235);
            codewords.push_back(static_cast<std::uint8_t>(b - 127));
        } else {
            codewords.push_back(static_cast<std::uint8_t>(b + 1));
        }
    }
    return codewords;
}

std::vector<std::uint8_t> PackTriple(int v1, int v2, int v3)
{
    // The largest triple, 39, 39, 39, gives 64000, which still fits in the two bytes, high byte
    // first.
    const int v = 1600 * v1 + 40 * v2 + v3 + 1;
    return {static_cast<std::uint8_t>(v / 256), static_cast<std::uint8_t>(v % 256)};
}

std::vector<std::uint8_t> PackEdifact(int u1, int u2, int u3, int u4)
{
    // Each value is masked to 6 bits, so the four fill exactly 24 bits.
    const int v = ((u1 & 63) << 18) | ((u2 & 63) << 12) | ((u3 & 63) << 6) | (u4 & 63);
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>((v >> 8) & 255),
            static_cast<std::uint8_t>(v & 255)};
}

std::uint8_t Randomise255(int value, int position)
{
    // r lies in 1..255 for any position.
    const int r = (149 * position) % 255 + 1;
    const int v = value + r;
    return static_cast<std::uint8_t>(v <= 255 ? v : v - 256);
}

std::vector<int> DamageBlock(std::vector<std::uint8_t>& stream, int sizeIndex, int block, int count,
                             std::uint32_t seed)
{
    std::vector<int> positions = BlockPositions(sizeIndex, block);
    if (count < 0 || count > static_cast<int>(positions.size()))
        throw std::invalid_argument("more damaged codewords than the block has");
    std::mt19937 random(seed);
    // Shuffling, then keeping the first count, picks distinct positions. Sorting gives the
    // ascending answer.
    std::shuffle(positions.begin(), positions.end(), random);
    positions.resize(static_cast<size_t>(count));
    std::sort(positions.begin(), positions.end());
    // XOR with a value from 1 to 255 always changes the codeword.
    std::uniform_int_distribution<int> change(1, 255);
    for (int p : positions)
        stream.at(static_cast<size_t>(p)) ^= static_cast<std::uint8_t>(change(random));
    return positions;
}

}  // namespace dmtest
