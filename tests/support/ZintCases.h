// Data that lead zint into each encodation scheme, scaled to a symbol size,
// for the cross-checks against zint.
#pragma once

#include <string>
#include <vector>

#include "ZintEncoder.h"

namespace dmtest {

struct ZintCase {
    const char* name;
    int latch;                  // the codeword that opens the scheme near the start, 0 for plain ASCII
    ZintOptions options;        // sizeIndex is filled in per size
    std::string (*make)(int units);   // data of about this many characters
    std::string (*expected)(const std::string& data);   // the text a reader reports for the data
};

const std::vector<ZintCase>& ZintCases();

// The longest data of the case that zint fits into the size (shrinking from
// about three quarters of its capacity), or an empty string when none fits.
std::string FitZintData(const ZintCase& c, int sizeIndex);

}  // namespace dmtest
