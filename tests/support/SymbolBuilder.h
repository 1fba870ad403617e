// Builds a complete Data Matrix symbol (ECC200 or rectangular extension size)
// from data codewords: padding, error correction, interleaving, placement and
// the finder and alignment patterns. It is the reference the engine's decoding
// is tested against, so it shares nothing with it but the table rows of the
// ECC200 sizes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ModuleMatrix.h"

namespace dmtest {

struct BuiltSymbol {
    int sizeIndex = -1;                    // row of the size table (SizeAttributes.h)
    std::vector<std::uint8_t> data;        // data codewords as given
    std::vector<std::uint8_t> paddedData;  // padded to the data capacity
    std::vector<std::uint8_t> codewords;   // interleaved stream with check codewords
    ModuleMatrix mapping;                  // data modules only
    ModuleMatrix modules;                  // the whole symbol, row 0 = timing row
};

// Throws std::invalid_argument for a bad size index or data that do not fit.
BuiltSymbol BuildSymbol(int sizeIndex, const std::vector<std::uint8_t>& data);

// The text in ASCII encodation, in the given size or the smallest square that holds it.
BuiltSymbol BuildAsciiSymbol(std::string_view text, int sizeIndex = -1);

// Matrices for a ready (possibly damaged) stream of CodewordBufferSize codewords.
// data and paddedData are left empty.
BuiltSymbol BuildSymbolFromStream(int sizeIndex, const std::vector<std::uint8_t>& codewords);

enum class SymbolShape { Any, Square, Rectangle };

// Smallest ECC200 size index that holds this many data codewords, or -1.
int SmallestSizeFor(int dataCount, SymbolShape shape = SymbolShape::Square);

}  // namespace dmtest
