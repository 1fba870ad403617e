// ASCII encodation: plain and extended characters, digit pairs, latches and
// the function codewords (FNC1, structured append, macro, ECI, upper shift).
#include "DataDecoder.h"
#include "Encodation.h"

namespace dm::decoding {

bool DataDecoder::DecodeAscii(const unsigned char* codewords, int count, int& i, TextSink& out)
{
    const int c = codewords[i];
    if (c >= 1 && c <= 128) {
        out.PutData(static_cast<unsigned char>(c - 1));
        return true;
    }
    if (c >= 130 && c <= 229) {
        const int pair = c - 130;
        out.Put(static_cast<unsigned char>('0' + pair / 10));
        out.Put(static_cast<unsigned char>('0' + pair % 10));
        return true;
    }
    switch (c) {
    case 230:
        EncodationMode = dm::kModeC40;
        return true;
    case 231:
        EncodationMode = dm::kModeBase256;
        return true;
    case 232:
        DecodeFnc1(i, out);
        return true;
    case 233:
        return DecodeStructuredAppend(codewords, count, i);
    case 235:
        EncodationMode = dm::kModeUpperShift;
        return true;
    case 236:
    case 237:
        // A macro codeword only means something as the first codeword.
        if (i == 0) {
            const char header[] = {'[', ')', '>', dm::kRecordSeparator, '0', c == 236 ? '5' : '6', dm::kGroupSeparator};
            out.PutText(header, 7);
            MacroFlag = 1;
        }
        return true;
    case 238:
        EncodationMode = dm::kModeX12;
        return true;
    case 239:
        EncodationMode = dm::kModeText;
        return true;
    case 240:
        EncodationMode = dm::kModeEdifact;
        return true;
    case 241:
        return DecodeEci(codewords, count, i, out);
    default:
        // 0, 234 (reader programming) and 242..255 are not valid data.
        return false;
    }
}

}  // namespace dm::decoding
