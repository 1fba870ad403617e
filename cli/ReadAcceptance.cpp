/*
 * A symbol counts as read when bit 0 of flags is set and its text is non-empty; it is verified
 * unless noEcc.
 */
#include "ReadAcceptance.h"

Acceptance Accept(int flags, const SymbolOutcome& symbol, const ReaderSettings& settings)
{
    Acceptance a;
    if ((flags & 1) == 0)
        return a;
    if (symbol.text.empty()) {
        a.refusal = "the symbol gave no text";
        return a;
    }
    a.read = true;
    a.verified = !settings.noEcc;
    return a;
}
