/*
 * Tests the reference builder against worked examples and against its own invariants. Every block
 * must have zero syndromes, and the blocks must partition the stream. Placement must use each
 * module once and read back what it wrote. The finder, timing and alignment patterns must sit
 * where the layout puts them. The TestCodewords helpers are checked against known encodations, and
 * loops over sizes use SCOPED_TRACE so a failure names its size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "decoding/SymbolTable.h"
#include "support/CodewordStream.h"
#include "support/Placement.h"
#include "support/ReedSolomonEncoder.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolLayout.h"
#include "support/TestCodewords.h"

using namespace dmtest;
using Bytes = std::vector<std::uint8_t>;

namespace {

bool AllZero(const Bytes& v)
{
    // An empty vector also counts as all zero, since all_of holds on an empty range.
    return std::all_of(v.begin(), v.end(), [](std::uint8_t b) { return b == 0; });
}

// Data that fill most of a symbol, with digits, letters and high bytes.
Bytes SampleData(int sizeIndex)
{
    Bytes data;
    // One short of the data codeword count, so every size gets at least one pad codeword.
    const int count = dm::DataCodewordCount(sizeIndex) - 1;
    for (int i = 0; i < count; ++i)
        data.push_back(static_cast<std::uint8_t>(1 + (i * 37 + sizeIndex) % 254));
    return data;
}

}  // namespace

TEST(SymbolBuilder, KnownTenByTenCodewords)
{
    // The digits 123456 as three digit pairs and their five check codewords,
    // a worked example of the symbology.
    const BuiltSymbol s = BuildSymbol(0, AsciiCodewords("123456"));
    // Three data codewords lead, then five check codewords, eight in all.
    EXPECT_EQ(s.codewords, (Bytes{142, 164, 186, 114, 25, 5, 88, 102}));
}

TEST(SymbolBuilder, PadsWithRandomisedPadCodewords)
{
    // Size 0 holds three data codewords and size 1 five, so one and three pads follow the 66; the
    // first pad is 129 in both.
    EXPECT_EQ(PadData(0, {66}), (Bytes{66, 129, 70}));
    EXPECT_EQ(PadData(1, {66}), (Bytes{66, 129, 70, 220, 115}));
    EXPECT_EQ(PadData(0, {66, 67, 68}), (Bytes{66, 67, 68})) << "a full symbol gets no pad";
    // Four codewords exceed the three that size 0 holds.
    EXPECT_THROW(PadData(0, {1, 2, 3, 4}), std::invalid_argument);
}

TEST(SymbolBuilder, EveryBlockOfEverySizeIsAValidCodeword)
{
    for (int i = 0; i < dm::kSymbolSizeCount; ++i) {
        SCOPED_TRACE("size index " + std::to_string(i));
        const dm::SymbolAttributes& a = dm::kSymbolTable[i];
        const BuiltSymbol s = BuildSymbol(i, SampleData(i));
        ASSERT_EQ(s.codewords.size(), static_cast<size_t>(dm::CodewordBufferSize(a)));
        // The data codewords lead the stream unchanged.
        EXPECT_TRUE(std::equal(s.paddedData.begin(), s.paddedData.end(), s.codewords.begin()));
        for (int b = 0; b < a.blocks; ++b) {
            // BlockCodewords gathers one block out of the interleaved stream; its syndromes are
            // all zero only when the interleaving and the check codewords agree.
            const Bytes block = BlockCodewords(i, s.codewords, b);
            EXPECT_EQ(block.size(), static_cast<size_t>(dm::BlockLength(i, b)));
            EXPECT_TRUE(AllZero(ReedSolomonSyndromes(block, a.eccPerBlock))) << "block " << b;
        }
    }
}

TEST(SymbolBuilder, BlocksPartitionTheStream)
{
    // 144 x 144: blocks 8 and 9 are one data codeword short, every stream
    // position still belongs to exactly one block.
    for (int i : {0, 14, 20, dm::kIrregularSymbolIndex}) {
        SCOPED_TRACE("size index " + std::to_string(i));
        // The set catches a position given to two blocks; its size and largest element then show
        // that the positions are exactly 0 .. total - 1.
        std::set<int> seen;
        for (int b = 0; b < BlockCount(i); ++b)
            for (int p : BlockPositions(i, b))
                EXPECT_TRUE(seen.insert(p).second) << "position " << p << " in two blocks";
        EXPECT_EQ(static_cast<int>(seen.size()), dm::CodewordBufferSize(dm::kSymbolTable[i]));
        EXPECT_EQ(*seen.rbegin(), static_cast<int>(seen.size()) - 1);
    }
    // Eight blocks of 156 and two of 155 give 8 x 156 + 2 x 155 = 1558 data codewords.
    EXPECT_EQ(BlockDataCount(dm::kIrregularSymbolIndex, 7), 156);
    EXPECT_EQ(BlockDataCount(dm::kIrregularSymbolIndex, 8), 155);
    // Check codewords start at 1558, right after the data, with block 8's first, two ahead of
    // block 0's at 1560.
    EXPECT_EQ(BlockPositions(dm::kIrregularSymbolIndex, 8)[155], 1558) << "first check codeword of block 8";
    EXPECT_EQ(BlockPositions(dm::kIrregularSymbolIndex, 0)[156], 1560) << "first check codeword of block 0";
}

TEST(SymbolBuilder, DamageStaysInsideTheChosenBlock)
{
    const int size = 16;   // 72 x 72, four blocks
    const dm::SymbolAttributes& a = dm::kSymbolTable[size];
    const BuiltSymbol s = BuildSymbol(size, AsciiCodewords("DAMAGE TEST 0123456789"));
    Bytes damaged = s.codewords;
    const std::vector<int> changed = DamageBlock(damaged, size, 2, 5, 7);
    ASSERT_EQ(changed.size(), 5u);
    int differing = 0;
    for (size_t p = 0; p < damaged.size(); ++p)
        differing += damaged[p] != s.codewords[p];
    EXPECT_EQ(differing, 5);
    // The changed positions must all fall on block 2's share of the four-way interleave, those
    // with p % 4 == 2.
    for (int p : changed)
        EXPECT_EQ(p % a.blocks, 2);
    // Only the damaged block may show nonzero syndromes; the other three stay valid.
    for (int b = 0; b < a.blocks; ++b)
        EXPECT_EQ(AllZero(ReedSolomonSyndromes(BlockCodewords(size, damaged, b), a.eccPerBlock)), b != 2);
}

TEST(SymbolBuilder, PlacementUsesEveryModuleOnceExceptTheFixedCorner)
{
    for (int i = 0; i < dm::kSymbolSizeCount; ++i) {
        const dm::SymbolAttributes& a = dm::kSymbolTable[i];
        SCOPED_TRACE(std::to_string(a.rows) + " x " + std::to_string(a.columns));
        const PlacementMap map = MakePlacementMap(dm::MappingRows(a), dm::MappingColumns(a));
        EXPECT_EQ(static_cast<int>(map.bits.size()), dm::CodewordBufferSize(a));
        std::set<std::pair<int, int>> used;
        for (const auto& codeword : map.bits)
            for (const ModulePosition& m : codeword)
                EXPECT_TRUE(used.insert({m.row, m.column}).second) << "module used twice";
        const int unused = map.rows * map.columns - static_cast<int>(used.size());
        // Only squares with a side divisible by 4, up to 24, leave four mapping modules free, and
        // exactly those must set fixedCornerPattern.
        const bool squareWithSpare = a.rows == a.columns && a.rows % 4 == 0 && a.rows <= 24;
        EXPECT_EQ(unused, squareWithSpare ? 4 : 0);
        EXPECT_EQ(map.fixedCornerPattern, squareWithSpare);
        if (squareWithSpare) {
            EXPECT_EQ(used.count({map.rows - 1, map.columns - 1}), 0u);
        }
    }
}

TEST(SymbolBuilder, FixedCornerPatternOfTheTwelveByTwelveSymbol)
{
    const BuiltSymbol s = BuildSymbol(1, AsciiCodewords("AB"));
    const ModuleMatrix& m = s.mapping;   // 10 x 10
    // Of the free 2 x 2 corner, only the corner module and its diagonal neighbour are set; the
    // other two stay off.
    EXPECT_TRUE(m.At(9, 9));
    EXPECT_TRUE(m.At(8, 8));
    EXPECT_FALSE(m.At(8, 9));
    EXPECT_FALSE(m.At(9, 8));
}

TEST(SymbolBuilder, FinderTimingAndAlignmentPatterns)
{
    for (int i = 0; i < dm::kSymbolSizeCount; ++i) {
        const dm::SymbolAttributes& a = dm::kSymbolTable[i];
        SCOPED_TRACE(std::to_string(a.rows) + " x " + std::to_string(a.columns));
        const ModuleMatrix m = BuildSymbol(i, SampleData(i)).modules;
        ASSERT_EQ(m.rows, a.rows);
        ASSERT_EQ(m.columns, a.columns);
        for (int r = 0; r < m.rows; ++r) {
            EXPECT_TRUE(m.At(r, 0)) << "solid left column, row " << r;
            // At the top right corner both rules give off, since row 0 is even and the last column
            // is odd.
            EXPECT_EQ(m.At(r, m.columns - 1), r % 2 == 1) << "dashed right column, row " << r;
        }
        for (int c = 0; c < m.columns; ++c) {
            EXPECT_TRUE(m.At(m.rows - 1, c)) << "solid bottom row, column " << c;
            EXPECT_EQ(m.At(0, c), c % 2 == 0) << "dashed top row, column " << c;
        }
    }
    // 32 x 32 has 2 x 2 regions of 14: rows and columns 15 and 16 separate them.
    const ModuleMatrix m = BuildSymbol(9, AsciiCodewords("REGIONS")).modules;
    for (int k = 0; k < 32; ++k) {
        EXPECT_TRUE(m.At(15, k)) << "solid bottom of the upper regions";
        EXPECT_EQ(m.At(16, k), k % 2 == 0) << "dashed top of the lower regions";
        // Column 15 is the right edge of the left frames, dashed on odd rows like the outer right
        // column.
        EXPECT_EQ(m.At(k, 15), k % 2 == 1) << "dashed right of the left regions";
        EXPECT_TRUE(m.At(k, 16)) << "solid left of the right regions";
    }
}

TEST(SymbolBuilder, MappingMatrixSitsInsideTheRegions)
{
    const int size = 15;   // 64 x 64, 4 x 4 regions of 14
    const BuiltSymbol s = BuildSymbol(size, SampleData(size));
    // 64 - 4 x 2 = 56: each of the four frames along a side spends two modules on patterns.
    ASSERT_EQ(s.mapping.rows, 56);
    EXPECT_EQ(ExtractMapping(size, s.modules), s.mapping);
    // Mapping (14, 14) is the top left data module of the second region down and across.
    EXPECT_EQ(s.modules.At(17, 17), s.mapping.At(14, 14));
    EXPECT_EQ(s.modules.At(1, 1), s.mapping.At(0, 0));
    // Mapping (55, 55) maps to 1 + 55 + 2 x (55 / 14) = 62, the last data module inside the outer
    // frame.
    EXPECT_EQ(s.modules.At(62, 62), s.mapping.At(55, 55));
}

TEST(SymbolBuilder, PlacementReadsBackWhatItWrote)
{
    // The placement map is built again from the size here, apart from the one BuildSymbol used.
    for (int i : {0, 1, 2, 3, 9, 23, 24, 25, 29}) {
        const BuiltSymbol s = BuildSymbol(i, SampleData(i));
        const dm::SymbolAttributes& a = dm::kSymbolTable[i];
        EXPECT_EQ(ReadPlacedCodewords(MakePlacementMap(dm::MappingRows(a), dm::MappingColumns(a)), s.mapping),
                  s.codewords)
            << "size index " << i;
    }
}

TEST(TestCodewords, AsciiEncodation)
{
    struct Case {
        std::string text;
        Bytes codewords;
    };
    const Case cases[] = {
        {"123456", {142, 164, 186}},
        {"12345", {142, 164, 54}},
        {"A1B", {66, 50, 67}},
        {"00", {130}},
        {"99", {229}},
        {"\xE9", {235, 106}},
        {std::string(1, '\0'), {1}},
        {"\x7F", {128}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AsciiCodewords(c.text), c.codewords) << c.text;
}

TEST(TestCodewords, PackingAndRandomising)
{
    // 1600 x 14 + 40 x 15 + 16 + 1 = 23017, which splits into the bytes 89 and 233.
    EXPECT_EQ(PackTriple(14, 15, 16), (Bytes{89, 233}));
    // The 6-bit values 000001 000010 000011 011111 regroup into the bytes 4, 32 and 223.
    EXPECT_EQ(PackEdifact(1, 2, 3, 31), (Bytes{4, 32, 223}));
    // At position 1 the pseudo-random 1 + (149 mod 255) = 150 is added to 0; for 200 the sum 350
    // exceeds 255, so 256 is taken off, leaving 94.
    EXPECT_EQ(Randomise255(0, 1), 150);
    EXPECT_EQ(Randomise255(200, 1), 94) << "wraps past 255";
}

TEST(SymbolBuilder, SmallestSize)
{
    // 10 x 10 holds three data codewords, so four need 12 x 12; 1558 is the largest capacity, and
    // 1559 fits nowhere.
    EXPECT_EQ(SmallestSizeFor(3), 0);
    EXPECT_EQ(SmallestSizeFor(4), 1);
    EXPECT_EQ(SmallestSizeFor(1558), dm::kIrregularSymbolIndex);
    EXPECT_EQ(SmallestSizeFor(1559), -1);
    EXPECT_EQ(SmallestSizeFor(5, SymbolShape::Rectangle), 24);
    EXPECT_EQ(SmallestSizeFor(49, SymbolShape::Rectangle), 29);
    EXPECT_EQ(SmallestSizeFor(50, SymbolShape::Rectangle), -1);
    // 12 x 12 and 8 x 18 both have 144 modules; the strict comparison keeps the lower index, 1.
    EXPECT_EQ(SmallestSizeFor(5, SymbolShape::Any), 1) << "12 x 12 is smaller than 8 x 18";
    EXPECT_EQ(BuildAsciiSymbol("1234567").sizeIndex, 1) << "four codewords need 12 x 12";
    // 1559 letters make 1559 codewords, more than any square holds.
    EXPECT_THROW(BuildAsciiSymbol(std::string(1559, 'A')), std::invalid_argument);
}
