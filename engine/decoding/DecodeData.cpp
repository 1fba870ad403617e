// Data codewords -> text: the main loop over the encodation modes and the
// closing conventions (macro trailer, symbology identifier prefix).
#include <cstdio>

#include "DataDecoder.h"
#include "Encodation.h"

namespace dm::decoding {

DecodedText DecodeData(std::span<const unsigned char> codewords, int& fnc1, char* text, int capacity)
{
    // A fresh decoder for each call, so mode and structured-append state never carry from one
    // symbol to the next; only fnc1 does.
    return DataDecoder(fnc1).Decode(codewords.data(), static_cast<int>(codewords.size()), text, capacity);
}

DecodedText DataDecoder::Decode(const unsigned char* codewords, int count, char* text, int capacity)
{
    TextSink out(text, capacity, fnc1);
    // A null pointer or negative count is read as empty data, which still yields terminated
    // output.
    if (!codewords || count < 0)
        count = 0;

    // With no room in the sink the loop never runs, and the result is InvalidData.
    bool ok = out.capacity > 0;
    // Each step leaves i on the last codeword it consumed, and ++i moves past it; e.g. an EDIFACT
    // triple starting at 5 leaves i at 7.
    for (int i = 0; ok && i < count; ++i) {
        // Pad ends the data only in ASCII; in other modes 129 is an ordinary value.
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
            // The shifted byte is the ASCII value plus 128: codeword 66 gives 193.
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
    if (ok && fnc1 >= 0 && (!SAFlag || SAPosition == 1)) {
        char prefix[16];
        // fnc1 = 2 yields the three bytes ]d2, put in front of the decoded text.
        const int n = std::snprintf(prefix, sizeof prefix, "]d%d", fnc1);
        out.Prepend(prefix, n);
    }
    // Prepending can overflow even when the data fitted.
    ok = ok && !out.overflow;

    // Terminated on failure as well, so Length always counts what lies before the zero.
    out.Terminate();
    DecodedText decoded;
    decoded.Result = ok ? ReadStatus::Ok : ReadStatus::InvalidData;
    decoded.Length = out.length;
    decoded.SAPosition = SAPosition;
    decoded.SATotal = SATotal;
    decoded.SAFileID = SAFileID;
    return decoded;
}

}  // namespace dm::decoding
