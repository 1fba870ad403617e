// Where the ECC200 placement puts each codeword bit in the mapping matrix
// (the data modules only, finder and alignment patterns removed). The map is
// computed once per size; writing codewords into a matrix and reading them
// back out of one are then simple lookups.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ModuleMatrix.h"

namespace dmtest {

struct ModulePosition {
    int row;
    int column;
};

struct PlacementMap {
    int rows = 0;
    int columns = 0;
    // bits[k][0] is the most significant bit of codeword k, bits[k][7] the least.
    std::vector<std::array<ModulePosition, 8>> bits;
    // True when the lower right 2 x 2 modules carry no codeword; placement then
    // fills them with the fixed pattern (on at the corner and diagonally inside it).
    bool fixedCornerPattern = false;
};

PlacementMap MakePlacementMap(int mappingRows, int mappingColumns);

// Writes the codewords (exactly map.bits.size() of them) into a new mapping matrix.
ModuleMatrix PlaceCodewords(const PlacementMap& map, const std::vector<std::uint8_t>& codewords);

// Reads every codeword of the map back out of a mapping matrix.
std::vector<std::uint8_t> ReadPlacedCodewords(const PlacementMap& map, const ModuleMatrix& mapping);

}  // namespace dmtest
