#include "SymbolBuilder.h"

#include <stdexcept>

#include "CodewordStream.h"
#include "Placement.h"
#include "SymbolLayout.h"
#include "TestCodewords.h"
#include "decoding/SymbolTable.h"

namespace dmtest {

BuiltSymbol BuildSymbol(int sizeIndex, const std::vector<std::uint8_t>& data)
{
    const std::vector<std::uint8_t> padded = PadData(sizeIndex, data);
    BuiltSymbol symbol = BuildSymbolFromStream(sizeIndex, AddErrorCorrection(sizeIndex, padded));
    symbol.data = data;
    symbol.paddedData = padded;
    return symbol;
}

BuiltSymbol BuildAsciiSymbol(std::string_view text, int sizeIndex)
{
    const std::vector<std::uint8_t> data = AsciiCodewords(text);
    if (sizeIndex < 0)
        sizeIndex = SmallestSizeFor(static_cast<int>(data.size()));
    return BuildSymbol(sizeIndex, data);
}

BuiltSymbol BuildSymbolFromStream(int sizeIndex, const std::vector<std::uint8_t>& codewords)
{
    if (sizeIndex < 0 || sizeIndex >= dm::kSymbolSizeCount)
        throw std::invalid_argument("size index out of range");
    const dm::SymbolAttributes& a = dm::kSymbolTable[sizeIndex];
    BuiltSymbol symbol;
    symbol.sizeIndex = sizeIndex;
    symbol.codewords = codewords;
    symbol.mapping = PlaceCodewords(MakePlacementMap(dm::MappingRows(a), dm::MappingColumns(a)), codewords);
    symbol.modules = AddFinderPatterns(sizeIndex, symbol.mapping);
    return symbol;
}

int SmallestSizeFor(int dataCount, SymbolShape shape)
{
    int best = -1;
    for (int i = 0; i < dm::kSymbolSizeCount; ++i) {
        const dm::SymbolAttributes& a = dm::kSymbolTable[i];
        const bool square = a.rows == a.columns;
        if ((shape == SymbolShape::Square && !square) || (shape == SymbolShape::Rectangle && square))
            continue;
        if (dm::DataCodewordCount(i) < dataCount)
            continue;
        if (best < 0 || a.rows * a.columns < dm::kSymbolTable[best].rows * dm::kSymbolTable[best].columns)
            best = i;
    }
    return best;
}

}  // namespace dmtest
