#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoding/DecodingHarness.h"
#include "decoding/SymbolTable.h"
#include "support/CodewordStream.h"
#include "support/SymbolBuilder.h"
#include "support/TestCodewords.h"

namespace {

using dmtest::MatrixRead;
using Stream = std::vector<std::uint8_t>;

dmtest::BuiltSymbol Symbol(int index)
{
    std::string text;
    for (int k = 0; static_cast<int>(text.size()) < dm::DataCodewordCount(index) / 2 + 1; ++k)
        text += static_cast<char>('a' + k % 26);
    return dmtest::BuildSymbol(index, dmtest::AsciiCodewords(text));
}

// Sets the driver up as the sampler leaves it for this mapping matrix.
void Prepare(MatrixRead& code, int index, const dmtest::ModuleMatrix& mapping)
{
    const dm::SymbolAttributes& a = dm::kSymbolTable[index];
    code.Prepare(a.rows, a.columns, mapping.rows, mapping.columns, mapping.cells, dm::CodewordBufferSize(a));
}

TEST(ReadCodewords, ReadsAndCorrectsEverySize)
{
    for (int index = 0; index < dm::kSymbolSizeCount; ++index) {
        SCOPED_TRACE(testing::Message() << "size index " << index);
        const dmtest::BuiltSymbol symbol = Symbol(index);
        MatrixRead code;

        Prepare(code, index, symbol.mapping);
        EXPECT_EQ(code.ReadCodewords(), 130);
        EXPECT_EQ(code.Codewords(), symbol.codewords);
        EXPECT_EQ(code.GetProgress(), 153);
        EXPECT_EQ(code.GetErrorCount(), 0);

        // One wrong codeword in every block, put into the modules.
        Stream damaged = symbol.codewords;
        const int blocks = dm::kSymbolTable[index].blocks;
        for (int b = 0; b < blocks; ++b)
            dmtest::DamageBlock(damaged, index, b, 1, 9 + b);
        Prepare(code, index, dmtest::BuildSymbolFromStream(index, damaged).mapping);
        EXPECT_EQ(code.ReadCodewords(), 130);
        EXPECT_EQ(code.Codewords(), symbol.codewords);
        EXPECT_EQ(code.GetErrorCount(), blocks);
    }
}

TEST(ReadCodewords, BeyondRepairDependsOnTheCorrectionFlag)
{
    const int index = dm::FindSymbolSize(16, 16);
    const dmtest::BuiltSymbol symbol = Symbol(index);
    Stream damaged = symbol.codewords;
    dmtest::DamageBlock(damaged, index, 0, dm::kSymbolTable[index].eccPerBlock / 2 + 1, 5);
    const dmtest::ModuleMatrix mapping = dmtest::BuildSymbolFromStream(index, damaged).mapping;

    for (int flag : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "correction flag " << flag);
        MatrixRead code;
        code.SetErrorCorrectionFlag(flag);
        Prepare(code, index, mapping);
        const int status = code.ReadCodewords();
        EXPECT_EQ(code.GetErrorCount(), -1);
        if (flag) {
            EXPECT_EQ(status, 132);
            EXPECT_EQ(code.GetError(), 132);
            EXPECT_EQ(code.GetProgress(), 152);
        } else {
            EXPECT_EQ(status, 130);
            EXPECT_EQ(code.GetError(), 0);  // left for the caller to settle
            EXPECT_EQ(code.GetProgress(), 153);
        }
    }
}

TEST(ReadCodewords, SameMatrixReadTwice)
{
    // The used markers of a first pass must not hide the modules from a second.
    const int index = dm::FindSymbolSize(12, 26);
    const dmtest::BuiltSymbol symbol = Symbol(index);
    MatrixRead code;
    Prepare(code, index, symbol.mapping);
    ASSERT_EQ(code.ReadCodewords(), 130);
    EXPECT_EQ(code.ReadCodewords(), 130);
    EXPECT_EQ(code.Codewords(), symbol.codewords);
}

// Geometry that does not belong to the symbol size is refused before any module
// is read or any codeword written.
TEST(ReadCodewords, RefusesMismatchedGeometry)
{
    struct Mismatch {
        const char* what;
        int rows, columns, mapRows, mapCols, gridRows, gridCols, buffer;
    };
    const Mismatch cases[] = {
        {"size not in the table", 11, 11, 8, 8, 8, 8, 8},
        {"rows and columns swapped", 18, 8, 6, 16, 6, 16, 12},
        {"mapping rows of another size", 10, 10, 10, 8, 10, 8, 10},
        {"grid smaller than the mapping", 14, 14, 12, 12, 12, 11, 18},
        {"codeword buffer too short", 144, 144, 132, 132, 132, 132, 2177},
        {"no codeword buffer", 10, 10, 8, 8, 8, 8, 0},
    };
    for (const Mismatch& m : cases) {
        SCOPED_TRACE(m.what);
        MatrixRead code;
        // The mapping size follows from the symbol size; mapRows and mapCols
        // say which matrix the sampler would have made.
        code.Prepare(m.rows, m.columns, m.gridRows, m.gridCols,
                     std::vector<unsigned char>(static_cast<size_t>(m.gridRows) * m.gridCols, 1), m.buffer);
        EXPECT_EQ(code.ReadCodewords(), 134);
        EXPECT_EQ(code.GetError(), 134);
        EXPECT_LT(code.GetProgress(), 151);
        EXPECT_EQ(code.ModuleAt(0, 0), 1);  // no used marker: nothing was read
    }
}

}  // namespace
