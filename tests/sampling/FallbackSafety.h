// Pictures on which a reader must not invent a message: noise, textures,
// symbols whose codewords are random (so no valid message exists) and real
// symbols damaged beyond what their error correction can repair. Each is
// read with the classic chain alone and with the fallback; the tally says
// how often the fallback added a text that is not the symbol's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dmtest {

struct SafetyTally {
    int images = 0;
    int located = 0;             // pictures where the chain located a candidate (the fallback's work)
    int chainTexts = 0;          // texts read by the classic chain alone
    int chainWrong = 0;          // of those, not the symbol's message
    int fallbackTexts = 0;       // texts that only the fallback read
    int fallbackWrong = 0;       // of those, not the symbol's message
    std::vector<std::string> wrongCases;       // "seed kind: text" of every fallback wrong text
    std::vector<std::string> chainWrongCases;  // the same for the chain's own wrong texts
};

// Reads the pictures of seeds first .. first + count - 1.
SafetyTally RunSafetyBatch(std::uint32_t first, int count);

}  // namespace dmtest
