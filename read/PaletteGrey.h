// Palette pictures as the reader should see them. The engine reads the stored
// numbers of a 1-, 4- or 8-bit picture as grey levels and never looks at the
// colour table; that is right for a grey ramp (index 0 black, rising to
// white) and wrong for any other table, where a dark colour may well have the
// larger index. Such pictures are turned into 8-bit grey here, each pixel the
// grey level the engine reads from the same colour stored as 24 bits.
#pragma once

#include "DibImage.h"

namespace dorvane {

// True when the picture is indexed (8 bits or fewer) and its colour table of
// 2^depth entries is a grey ramp: every entry grey, entry 0 black, each entry
// lighter than the one before, the last one white.
bool HasGreyRampTable(const DibImage& image);

// Leaves pictures that are not indexed or whose table is a grey ramp as they
// are; turns the others into 8-bit grey with a grey ramp table. Answers false,
// the picture unchanged, when the memory for the grey picture cannot be had.
bool PaletteToGrey(DibImage& image);

}  // namespace dorvane
