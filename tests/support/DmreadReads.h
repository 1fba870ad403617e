// Reads a picture the way dmread does (its reader settings, CcDMRead::ReadAll,
// its acceptance of each symbol) but in-process, with any effort level: for
// programs that read thousands of pictures, where starting dmread for each
// would cost more than the reads.
#pragma once

#include <string>
#include <vector>

#include "PixelBuffer.h"

class CcDMRead;

namespace dmtest {

// The texts of every symbol dmread would report for this picture, read with
// dmread's default settings at this effort level (strict reads on, as dmread
// has them). Empty when nothing is read.
std::vector<std::string> ReadAsDmread(CcDMRead& reader, PixelBuffer& picture, int effort);

}  // namespace dmtest
