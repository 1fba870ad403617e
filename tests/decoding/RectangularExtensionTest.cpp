// The 18 rectangular extension sizes (8 x 48 to 26 x 64) through the engine's
// decoding steps: its table rows against the reference builder's own table,
// placement, Reed-Solomon correction up to the capacity of the single block,
// and the data decoder, on symbols the reference builder made.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "decoding/CorrectionMargin.h"
#include "decoding/DecodingHarness.h"
#include "decoding/ReedSolomon.h"
#include "decoding/SymbolTable.h"
#include "support/CodewordStream.h"
#include "support/ReedSolomonEncoder.h"
#include "support/SizeAttributes.h"
#include "support/SymbolBuilder.h"
#include "support/TestCodewords.h"

namespace {

using Stream = std::vector<std::uint8_t>;

constexpr int kFirst = dm::kSymbolSizeCount;

std::string SizeName(int index)
{
    const dm::SymbolAttributes& a = dm::kSymbolTable[index];
    return std::to_string(a.rows) + " x " + std::to_string(a.columns);
}

// A module grid as the sampler leaves it for this mapping matrix.
void Prepare(dmtest::MatrixRead& matrix, int index, const dmtest::ModuleMatrix& mapping)
{
    const dm::SymbolAttributes& a = dmtest::Attributes(index);
    matrix.Prepare(a.rows, a.columns, mapping.rows, mapping.columns, mapping.cells, dm::CodewordBufferSize(a));
}

struct Read {
    int status = 0;
    int errors = 0;
    Stream codewords;
};

Read ReadMapping(int index, const dmtest::ModuleMatrix& mapping)
{
    dmtest::MatrixRead matrix;
    Prepare(matrix, index, mapping);
    Read r;
    r.status = matrix.ReadCodewords();
    r.errors = matrix.GetErrorCount();
    const std::vector<unsigned char> cw = matrix.Codewords();
    r.codewords.assign(cw.begin(), cw.end());
    return r;
}

// Letters and digit pairs filling all but one data codeword of the size.
std::string TextFor(int index)
{
    std::string text;
    for (int k = 0; static_cast<int>(dmtest::AsciiCodewords(text).size()) < dmtest::DataCapacity(index) - 1; ++k)
        text += k % 5 == 4 ? std::string("42") : std::string(1, static_cast<char>('A' + k % 26));
    while (static_cast<int>(dmtest::AsciiCodewords(text).size()) > dmtest::DataCapacity(index) - 1)
        text.pop_back();
    return text;
}

}  // namespace

// The engine's rows were typed apart from the builder's, which zint checks:
// every geometry and block value must agree, and each size is found by its
// (rows, columns) after the 30 ECC200 sizes and never transposed.
TEST(RectangularExtension, TableRowsFollowTheEcc200Sizes)
{
    ASSERT_EQ(dm::kTableSizeCount, dmtest::kBuilderSizeCount);
    for (int index = 0; index < dm::kTableSizeCount; ++index)
        EXPECT_EQ(dm::IsExtensionSize(index), index >= kFirst) << index;
    for (int index = kFirst; index < dm::kTableSizeCount; ++index) {
        SCOPED_TRACE(SizeName(index));
        const dm::SymbolAttributes& engine = dm::kSymbolTable[index];
        const dm::SymbolAttributes& builder = dmtest::Attributes(index);
        EXPECT_EQ((std::vector<int>{engine.rows, engine.columns, engine.regionRows, engine.regionColumns,
                                    engine.dataPerBlock, engine.eccPerBlock, engine.blocks}),
                  (std::vector<int>{builder.rows, builder.columns, builder.regionRows, builder.regionColumns,
                                    builder.dataPerBlock, builder.eccPerBlock, builder.blocks}));
        EXPECT_EQ(dm::DataCodewordCount(index), dmtest::DataCapacity(index));
        EXPECT_EQ(dm::BlockLength(index, 0), dm::CodewordBufferSize(engine)) << "one block fills the symbol";
        EXPECT_EQ(dm::FindSymbolSize(engine.rows, engine.columns), index);
        EXPECT_EQ(dm::FindSymbolSize(engine.columns, engine.rows), -1);
    }
}

// Streams of arbitrary codewords (no valid correction needed): what the
// builder places, the engine's walk reads back codeword for codeword. The
// 26 x 40 and 26 x 48 sizes exercise the wrap below the bottom row.
TEST(RectangularExtension, PlacementReadsBackEveryCodeword)
{
    std::mt19937 random(21471);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int index = kFirst; index < dm::kTableSizeCount; ++index) {
        SCOPED_TRACE(SizeName(index));
        Stream stream(static_cast<size_t>(dm::CodewordBufferSize(dmtest::Attributes(index))));
        for (std::uint8_t& c : stream)
            c = static_cast<std::uint8_t>(byte(random));
        dmtest::MatrixRead matrix;
        Prepare(matrix, index, dmtest::BuildSymbolFromStream(index, stream).mapping);
        ASSERT_EQ(matrix.Place(), static_cast<int>(stream.size()));
        const std::vector<unsigned char> read = matrix.Codewords();
        EXPECT_EQ(Stream(read.begin(), read.end()), stream);
    }
}

// Up to the block's capacity t = check codewords / 2 the symbol reads with t
// corrections, the data decode to the text and the read keeps a positive
// margin; one more wrong codeword is refused rather than read wrongly.
TEST(RectangularExtension, DamagedUpToCapacityDecodes)
{
    for (int index = kFirst; index < dm::kTableSizeCount; ++index) {
        SCOPED_TRACE(SizeName(index));
        const std::string text = TextFor(index);
        const dmtest::BuiltSymbol symbol = dmtest::BuildSymbol(index, dmtest::AsciiCodewords(text));
        const int t = dmtest::Attributes(index).eccPerBlock / 2;
        const auto seed = static_cast<std::uint32_t>(index);

        Stream damaged = symbol.codewords;
        dmtest::DamageBlock(damaged, index, 0, t, seed);
        const Read r = ReadMapping(index, dmtest::BuildSymbolFromStream(index, damaged).mapping);
        ASSERT_EQ(r.status, 130);
        EXPECT_EQ(r.errors, t);
        EXPECT_EQ(r.codewords, symbol.codewords);
        const double margin = dm::decoding::CorrectionMarginDigits(index, damaged.data(), r.codewords.data());
        EXPECT_GT(margin, 0.0);
        EXPECT_LT(margin, dmtest::Attributes(index).eccPerBlock * std::log10(256.0));

        dmtest::DecodeRecord code;
        Stream data(r.codewords.begin(), r.codewords.begin() + dm::DataCodewordCount(index));
        ASSERT_EQ(code.Decode(std::vector<unsigned char>(data.begin(), data.end())), 130);
        EXPECT_EQ(code.Text(), text);

        Stream beyond = symbol.codewords;
        dmtest::DamageBlock(beyond, index, 0, t + 1, seed);
        EXPECT_EQ(ReadMapping(index, dmtest::BuildSymbolFromStream(index, beyond).mapping).status, 132);
    }
}

// Sizes with an odd number of check codewords correct t = (check - 1) / 2
// errors from the first 2t syndromes; the last check codeword must still
// hold, or the block is no codeword at all.
TEST(RectangularExtension, OddCheckCountKeepsItsLastCheckCodeword)
{
    for (int index = kFirst; index < dm::kTableSizeCount; ++index) {
        const dm::SymbolAttributes& a = dmtest::Attributes(index);
        if (a.eccPerBlock % 2 == 0)
            continue;
        SCOPED_TRACE(SizeName(index));
        const dmtest::BuiltSymbol symbol = dmtest::BuildSymbol(index, dmtest::AsciiCodewords("21471"));
        const int n = static_cast<int>(symbol.codewords.size());

        // The data and a changed first check codeword taken as data of a code
        // with one check codeword fewer: every syndrome but the last is zero.
        Stream shortCode(symbol.codewords.begin(), symbol.codewords.begin() + (n - a.eccPerBlock + 1));
        shortCode.back() ^= 0x33;
        const Stream checks = dmtest::ReedSolomonCheckCodewords(shortCode, a.eccPerBlock - 1);
        shortCode.insert(shortCode.end(), checks.begin(), checks.end());
        ASSERT_NE(dmtest::ReedSolomonSyndromes(shortCode, a.eccPerBlock).back(), 0);
        int errors = -2;
        EXPECT_EQ(dm::decoding::RSDecode(shortCode, a.columns, a.rows, &errors), dm::ReadStatus::TooManyErrors);
        EXPECT_EQ(errors, -1);

        // A wrong last check codeword on its own is an ordinary error.
        Stream lastWrong = symbol.codewords;
        lastWrong.back() ^= 0x5A;
        EXPECT_EQ(dm::decoding::RSDecode(lastWrong, a.columns, a.rows, &errors), dm::ReadStatus::Ok);
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(lastWrong, symbol.codewords);
    }
}
