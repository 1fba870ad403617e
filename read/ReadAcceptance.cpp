/*
 * Turns one engine answer into a verdict: bit 1 of flags must be set and the text non-empty for a
 * read to count, and the error count then picks the words saying what confirmed it.
 */
#include "ReadAcceptance.h"

#include <string>

namespace dorvane {

Acceptance Accept(int flags, const std::string& text, int errorCount, const ReadOptions& options)
{
    Acceptance a;
    if ((flags & 1) == 0)
        return a;
    if (text.empty()) {
        a.refusal = "the symbol gave no text";
        return a;
    }
    a.read = true;
    // With error correction on, every read that counts is verified.
    a.verified = !options.noEcc || errorCount == 0;
    if (!options.noEcc)
        a.checked = "error correction";
    else if (errorCount == 0)
        a.checked = "error correction: the codewords check without a correction";
    else if (errorCount > 0)
        a.checked = "none: read without error correction; " + std::to_string(errorCount)
                    + " codewords were corrected without the safety margin";
    else
        a.checked = "none: read without error correction; the codewords do not check";
    return a;
}

}  // namespace dorvane
