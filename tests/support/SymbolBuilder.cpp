/*
 * Symbols are built in a fixed order. PadData fills the data to the capacity, then
 * AddErrorCorrection adds the check codewords to form the stream. The placement map of the mapping
 * size spreads that stream over the data modules, and AddFinderPatterns frames the regions.
 * BuildSymbol wraps BuildSymbolFromStream and records the given and padded data.
 * BuildSymbolFromStream places any stream as given, so a damaged one can be turned into matrices
 * too.
 */
#include "SymbolBuilder.h"

#include <stdexcept>

#include "CodewordStream.h"
#include "Placement.h"
#include "SizeAttributes.h"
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
    const dm::SymbolAttributes& a = Attributes(sizeIndex);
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
    for (int i = 0; i < kEcc200SizeCount; ++i) {
        const dm::SymbolAttributes& a = Attributes(i);
        const bool square = a.rows == a.columns;
        if ((shape == SymbolShape::Square && !square) || (shape == SymbolShape::Rectangle && square))
            continue;
        if (DataCapacity(i) < dataCount)
            continue;
        // Of the fitting sizes, the one with the fewest modules wins; the comparison is strict, so
        // on a tie the lower index is kept.
        if (best < 0 || a.rows * a.columns < Attributes(best).rows * Attributes(best).columns)
            best = i;
    }
    return best;
}

}  // namespace dmtest
