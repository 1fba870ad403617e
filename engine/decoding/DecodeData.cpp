// Data codewords -> text: the main loop over the encodation modes and the
// closing conventions (macro trailer, symbology identifier prefix).
#include <cstdio>

#include "../interface/CcDMRead.h"
#include "../interface/StatusCodes.h"
#include "Encodation.h"
#include "TextSink.h"

int CcDMRead::DecodeData(const unsigned char* codewords, char* text, int count, int& outLength, int capacity)
{
    EncodationMode = dm::kModeAscii;
    MacroFlag = 0;
    SAFlag = 0;
    Shift = 0;
    UpperShift = 0;
    DecodeError = 0;
    SAPosition = 0;
    SATotal = 0;

    TextSink out(text, capacity, Code->FNC1);
    if (!codewords || count < 0)
        count = 0;

    bool ok = out.capacity > 0;
    for (int i = 0; ok && i < count; ++i) {
        if (EncodationMode == dm::kModeAscii && codewords[i] == dm::kPad)
            break;
        switch (EncodationMode) {
        case dm::kModeC40:
        case dm::kModeText:
            ok = DecodeC40Text(codewords, count, i, out);
            break;
        case dm::kModeX12:
            ok = DecodeX12(codewords, count, i, out);
            break;
        case dm::kModeEdifact:
            ok = DecodeEdifact(codewords, count, i, out);
            break;
        case dm::kModeBase256:
            ok = DecodeBase256(codewords, count, i, out);
            break;
        case dm::kModeUpperShift:
            out.Put(static_cast<unsigned char>((codewords[i] + 127) % 256));
            EncodationMode = dm::kModeAscii;
            break;
        default:
            ok = DecodeAscii(codewords, count, i, out);
            break;
        }
        ok = ok && !out.overflow;
    }

    if (ok && MacroFlag) {
        const char trailer[] = {dm::kRecordSeparator, dm::kEndOfTransmission};
        out.PutText(trailer, 2);
    }
    // The identifier prefix belongs to the message, so only the first symbol
    // of a structured-append set carries it.
    if (ok && Code->FNC1 >= 0 && (!SAFlag || SAPosition == 1)) {
        char prefix[16];
        const int n = std::snprintf(prefix, sizeof prefix, "]d%d", Code->FNC1);
        out.Prepend(prefix, n);
    }
    ok = ok && !out.overflow;

    out.Terminate();
    outLength = out.length;
    return ok ? dm::kNoErrors : dm::kInvalidData;
}
