// Data Matrix symbols made by libzint, an independent encoder, as module
// matrices. zint picks the encodation itself, which is what makes it a good
// source of symbols in every scheme.
#pragma once

#include <stdexcept>
#include <string>

#include "ModuleMatrix.h"

namespace dmtest {

struct ZintOptions {
    int sizeIndex = -1;        // row of the symbol size table (0..47); -1 lets zint choose a square
    int eci = 0;               // ECI to announce, 0 for none
    bool gs1 = false;          // data in GS1 bracket syntax, FNC1 in first position
};

struct ZintError : std::runtime_error {
    ZintError(int code, const std::string& text) : std::runtime_error(text), status(code) {}
    int status;
    bool TooLong() const;
};

// Throws ZintError when zint refuses the data (too long for the size, invalid GS1 ...).
ModuleMatrix ZintEncode(const std::string& data, const ZintOptions& options = {});

}  // namespace dmtest
