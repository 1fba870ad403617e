// The one place that decides that a read counts. Every attempt of a picture
// (the first, each further attempt, forced sizes, reads without error
// correction) passes through here, so a stricter rule is added in one spot.
#pragma once

#include <string>

#include "ReadOptions.h"

namespace dorvane {

struct Acceptance {
    bool read = false;        // the read counts
    bool verified = false;    // its error correction confirmed the text
    const char* refusal = ""; // why a read the engine reported does not count
    std::string checked;      // what confirmed the text, in words ("error correction" ...)
};

// One symbol of one attempt, with the engine's answer for it. A read counts
// when the engine reports its data decoded and the text is not empty (an
// empty text is what a failed read leaves behind too). A read without error
// correction counts; it is verified only when the Reed-Solomon decoder, which
// runs all the same, found the codewords free of errors (errorCount 0; -1
// when they do not check, more when it corrected some without the margin
// below). The false-read margin itself is the engine's strict reads
// (ReadOptions::strict): a read that fails it comes back failed.
Acceptance Accept(int flags, const std::string& text, int errorCount, const ReadOptions& options);

}  // namespace dorvane
