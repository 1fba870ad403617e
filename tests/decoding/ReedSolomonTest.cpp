#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoding/ReedSolomon.h"
#include "decoding/SymbolTable.h"
#include "reader/Record.h"
#include "support/CodewordStream.h"
#include "support/SymbolBuilder.h"
#include "support/TestCodewords.h"

namespace {

using Stream = std::vector<std::uint8_t>;

// A valid codeword stream of the size, about half full of data.
Stream ValidStream(int index)
{
    std::string text;
    for (int k = 0; static_cast<int>(text.size()) < dm::DataCodewordCount(index) / 2 + 1; ++k)
        text += static_cast<char>('A' + k % 26);
    return dmtest::BuildSymbol(index, dmtest::AsciiCodewords(text)).codewords;
}

int Decode(Stream& s, int index, int* errors)
{
    const dm::SymbolAttributes& a = dm::kSymbolTable[index];
    return dm::reader::StatusCode(dm::decoding::RSDecode(s, a.columns, a.rows, errors));
}

int Correctable(int index)
{
    return dm::kSymbolTable[index].eccPerBlock / 2;
}

// For every size: t wrong codewords in every block at once are all put right
// and counted; one more in a single block is refused.
TEST(ReedSolomon, CorrectsUpToTPerBlockAndRefusesMore)
{
    for (int index = 0; index < dm::kSymbolSizeCount; ++index) {
        SCOPED_TRACE(testing::Message() << "size index " << index);
        const Stream valid = ValidStream(index);
        const int t = Correctable(index);
        const int blocks = dm::kSymbolTable[index].blocks;

        Stream s = valid;
        int errors = -7;
        EXPECT_EQ(Decode(s, index, &errors), 130);
        EXPECT_EQ(errors, 0);
        EXPECT_EQ(s, valid);

        for (int b = 0; b < blocks; ++b)
            dmtest::DamageBlock(s, index, b, t, 100 + b);
        EXPECT_EQ(Decode(s, index, &errors), 130);
        EXPECT_EQ(errors, t * blocks);
        EXPECT_EQ(s, valid);

        dmtest::DamageBlock(s, index, blocks - 1, t + 1, 7);
        EXPECT_EQ(Decode(s, index, &errors), 132);
        EXPECT_EQ(errors, -1);
    }
}

TEST(ReedSolomon, ShortBlocksOfTheLargestSymbol)
{
    // Blocks 8 and 9 of 144 x 144 are 217 codewords long: errors at their first
    // and last codewords (positions 217 and 1) land where they belong.
    const int index = dm::FindSymbolSize(144, 144);
    const Stream valid = ValidStream(index);
    Stream s = valid;
    for (int b : {8, 9}) {
        const std::vector<int> pos = dmtest::BlockPositions(index, b);
        ASSERT_EQ(pos.size(), 217u);
        s[pos.front()] ^= 0x5A;
        s[pos.back()] ^= 0xA5;
        s[pos[100]] ^= 0x01;
    }
    int errors = 0;
    EXPECT_EQ(Decode(s, index, &errors), 130);
    EXPECT_EQ(errors, 6);
    EXPECT_EQ(s, valid);
}

TEST(ReedSolomon, FailedBlockStopsTheWalk)
{
    // 72 x 72 has four blocks: 0 and 1 are corrected before block 2 fails;
    // 2 and 3 are left as they were.
    const int index = dm::FindSymbolSize(72, 72);
    ASSERT_EQ(dm::kSymbolTable[index].blocks, 4);
    const Stream valid = ValidStream(index);
    Stream s = valid;
    dmtest::DamageBlock(s, index, 0, 2, 1);
    dmtest::DamageBlock(s, index, 1, 3, 2);
    dmtest::DamageBlock(s, index, 2, Correctable(index) + 1, 3);
    dmtest::DamageBlock(s, index, 3, 1, 4);
    const Stream damaged = s;
    int errors = 0;
    EXPECT_EQ(Decode(s, index, &errors), 132);
    EXPECT_EQ(errors, -1);
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(dmtest::BlockCodewords(index, s, b),
                  dmtest::BlockCodewords(index, b < 2 ? valid : damaged, b))
            << "block " << b;
}

TEST(ReedSolomon, SizeIsColumnsThenRows)
{
    const int index = dm::FindSymbolSize(8, 18);
    const Stream valid = ValidStream(index);
    Stream s = valid;
    s[0] ^= 0x11;
    int errors = 42;
    EXPECT_EQ(dm::reader::StatusCode(dm::decoding::RSDecode(s, 8, 18, &errors)), 132);
    EXPECT_EQ(errors, 42);  // an unknown size leaves the count alone
    EXPECT_EQ(dm::reader::StatusCode(dm::decoding::RSDecode(s, 18, 8, &errors)), 130);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(s, valid);
    EXPECT_EQ(dm::reader::StatusCode(dm::decoding::RSDecode(s, 18, 8, nullptr)), 130);  // the count is optional
}

TEST(ReedSolomon, BufferShorterThanTheSymbolIsRefused)
{
    const int index = dm::FindSymbolSize(144, 144);
    Stream s = ValidStream(index);
    s.pop_back();
    int errors = 42;
    EXPECT_EQ(Decode(s, index, &errors), 132);
    EXPECT_EQ(errors, 42);
}

}  // namespace
