#include "ReadAcceptance.h"

Acceptance Accept(const ReadOutcome& attempt, const ReaderSettings& settings)
{
    Acceptance a;
    if ((attempt.flags & 1) == 0)
        return a;
    if (attempt.text.empty()) {
        a.refusal = "the symbol gave no text";
        return a;
    }
    a.read = true;
    a.verified = !settings.noEcc;
    return a;
}
