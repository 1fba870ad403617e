// The one place where dmread decides that a read counts. Every attempt of an
// image (the first, each --try-harder attempt, forced sizes, --no-ecc) passes
// through here, so a stricter rule for accepting a read is added in one spot.
#pragma once

#include "ImageRead.h"

struct Acceptance {
    bool read = false;        // the image counts as read
    bool verified = false;    // its error correction confirmed the text
    const char* refusal = ""; // why a read the engine reported does not count
};

// One symbol of one attempt under these settings, with the engine's answer
// for it. A read counts when the engine reports its data decoded and the
// text is not empty (an empty text is what a failed read leaves behind too).
// A read without error correction counts but stays unverified. The false-read
// margin itself is the engine's strict reads (ReaderSettings::strict), which
// dmread turns on for every attempt: a read that fails it comes back failed.
Acceptance Accept(int flags, const SymbolOutcome& symbol, const ReaderSettings& settings);
