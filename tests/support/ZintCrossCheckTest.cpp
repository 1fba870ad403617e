// The reference builder against an independent encoder: zint's symbols in
// every size (the 30 ECC200 sizes and the 18 rectangular extension sizes) and
// encodation scheme must come out module for module the same
// when the builder is given the data codewords read back from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/CodewordStream.h"
#include "support/Placement.h"
#include "support/SizeAttributes.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolLayout.h"
#include "support/TestCodewords.h"
#include "support/ZintCases.h"
#include "support/ZintEncoder.h"

using namespace dmtest;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes ReadCodewordsOf(int sizeIndex, const ModuleMatrix& modules)
{
    const dm::SymbolAttributes& a = Attributes(sizeIndex);
    return ReadPlacedCodewords(MakePlacementMap(dm::MappingRows(a), dm::MappingColumns(a)),
                               ExtractMapping(sizeIndex, modules));
}

// The data codewords before the padding: the shortest start of the data
// part that padding turns back into the whole of it.
Bytes StripPadding(int sizeIndex, const Bytes& stream)
{
    const Bytes data(stream.begin(), stream.begin() + DataCapacity(sizeIndex));
    for (size_t k = 0; k < data.size(); ++k) {
        const Bytes prefix(data.begin(), data.begin() + static_cast<long>(k));
        if (PadData(sizeIndex, prefix) == data)
            return prefix;
    }
    return data;
}

}  // namespace

TEST(ZintCrossCheck, BuilderReproducesZintInEverySizeAndScheme)
{
    for (const ZintCase& c : ZintCases()) {
        for (int size = 0; size < kBuilderSizeCount; ++size) {
            const dm::SymbolAttributes& a = Attributes(size);
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(a.rows) + " x " + std::to_string(a.columns));
            const std::string data = FitZintData(c, size);
            if (data.empty()) {
                EXPECT_TRUE(c.options.gs1) << "only GS1 data can be too long for the smallest sizes";
                continue;
            }
            ZintOptions options = c.options;
            options.sizeIndex = size;
            const ModuleMatrix zint = ZintEncode(data, options);
            ASSERT_EQ(zint.rows, a.rows);
            ASSERT_EQ(zint.columns, a.columns);

            const Bytes stream = ReadCodewordsOf(size, zint);
            const Bytes data_codewords = StripPadding(size, stream);
            const BuiltSymbol built = BuildSymbol(size, data_codewords);
            EXPECT_EQ(built.codewords, stream);
            ASSERT_EQ(built.modules, zint) << "zint:\n" << ToText(zint) << "builder:\n" << ToText(built.modules);

            // Where there is room for it, zint really used the scheme: its
            // latch opens the data after at most a few ASCII characters.
            if (c.latch != 0 && DataCapacity(size) >= 8) {
                EXPECT_NE(std::find(stream.begin(), stream.begin() + 4, c.latch), stream.begin() + 4)
                    << "starts " << int(stream[0]) << " " << int(stream[1]) << " " << int(stream[2]) << " "
                    << int(stream[3]);
            }
        }
    }
}

TEST(ZintCrossCheck, BuilderOwnAsciiEncodationMatchesZint)
{
    // From the text alone: encodation, padding and all the rest.
    for (const std::string text : {"A1", "123456", "Hello, World 2024"}) {
        for (int size = 0; size < kBuilderSizeCount; ++size) {
            const Bytes codewords = AsciiCodewords(text);
            if (static_cast<int>(codewords.size()) > DataCapacity(size))
                continue;
            SCOPED_TRACE(text + ", size index " + std::to_string(size));
            EXPECT_EQ(BuildSymbol(size, codewords).modules, ZintEncode(text, {size, 0, false}));
        }
    }
}
