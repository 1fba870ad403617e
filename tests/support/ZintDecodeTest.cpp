// The engine's decoding half against an independent encoder: zint's symbols
// in every size (ECC200 and rectangular extension) and encodation scheme,
// read through the engine's placement, Reed-Solomon correction and data
// decoding, must give the text zint was given, also after the reference builder has damaged as many codewords as
// every block can correct.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DMReader.h"
#include "decoding/DecodingHarness.h"
#include "decoding/SymbolTable.h"
#include "support/CodewordStream.h"
#include "support/Placement.h"
#include "support/SizeAttributes.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolLayout.h"
#include "support/TestCodewords.h"
#include "support/ZintCases.h"
#include "support/ZintEncoder.h"

using namespace dmtest;

namespace {

struct EngineResult {
    int readStatus = 0;
    int decodeStatus = 0;
    int corrected = 0;
    std::string text;
};

// Placement, correction and data decoding of one module matrix.
EngineResult DecodeWithEngine(int sizeIndex, const ModuleMatrix& modules)
{
    const dm::SymbolAttributes& a = Attributes(sizeIndex);
    MatrixRead matrix;
    DecodeRecord code;
    const ModuleMatrix mapping = ExtractMapping(sizeIndex, modules);
    matrix.Prepare(a.rows, a.columns, mapping.rows, mapping.columns, mapping.cells, dm::CodewordBufferSize(a));
    EngineResult result;
    result.readStatus = matrix.ReadCodewords();
    result.corrected = matrix.GetErrorCount();
    if (result.readStatus != 130)
        return result;
    std::vector<unsigned char> data = matrix.Codewords();
    data.resize(static_cast<size_t>(DataCapacity(sizeIndex)));
    result.decodeStatus = code.Decode(data);
    result.text = code.Text();
    return result;
}

}  // namespace

TEST(ZintDecode, EngineReadsZintSymbolsInEverySizeAndScheme)
{
    for (const ZintCase& c : ZintCases()) {
        for (int size = 0; size < kBuilderSizeCount; ++size) {
            const dm::SymbolAttributes& a = Attributes(size);
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(a.rows) + " x " + std::to_string(a.columns));
            const std::string data = FitZintData(c, size);
            if (data.empty())
                continue;   // GS1 data too long for the smallest sizes
            ZintOptions options = c.options;
            options.sizeIndex = size;
            const ModuleMatrix zint = ZintEncode(data, options);
            const std::string expected = c.expected(data);

            const EngineResult clean = DecodeWithEngine(size, zint);
            ASSERT_EQ(clean.readStatus, 130);
            EXPECT_EQ(clean.corrected, 0);
            ASSERT_EQ(clean.decodeStatus, 130);
            EXPECT_EQ(clean.text, expected);

            // As many wrong codewords in every block as it can correct.
            std::vector<std::uint8_t> stream = ReadPlacedCodewords(
                MakePlacementMap(dm::MappingRows(a), dm::MappingColumns(a)), ExtractMapping(size, zint));
            const int t = a.eccPerBlock / 2;
            for (int b = 0; b < a.blocks; ++b)
                DamageBlock(stream, size, b, t, static_cast<std::uint32_t>(97 * size + b));
            const EngineResult damaged = DecodeWithEngine(size, BuildSymbolFromStream(size, stream).modules);
            ASSERT_EQ(damaged.readStatus, 130);
            EXPECT_EQ(damaged.corrected, t * a.blocks);
            ASSERT_EQ(damaged.decodeStatus, 130);
            EXPECT_EQ(damaged.text, expected);
        }
    }
}
