// X12 encodation: codeword pairs carrying three values of the ANSI X12 set.
#include "DataDecoder.h"
#include "Encodation.h"

namespace dm::decoding {

// Decodes one X12 step at codewords[i]: an unlatch codeword returns to ASCII, otherwise a codeword
// pair is unpacked into three values written as characters, and ASCII resumes when EndPairRun
// reports the run's end.
bool DataDecoder::DecodeX12(const unsigned char* codewords, int count, int& i, TextSink& out)
{
    if (codewords[i] == dm::kUnlatch) {
        EncodationMode = dm::kModeAscii;
        return true;
    }
    int values[3];
    if (i + 1 >= count || !dm::UnpackTriple(codewords[i], codewords[i + 1], values))
        return false;
    for (int v : values) {
        static constexpr unsigned char kFirst[4] = {13, '*', '>', ' '};
        // Value 4 gives 4 + 44 = '0' and value 14 gives 14 + 51 = 'A'.
        if (v <= 3)
            out.Put(kFirst[v]);
        else if (v <= 13)
            out.Put(static_cast<unsigned char>(v + 44));  // digits
        else
            out.Put(static_cast<unsigned char>(v + 51));  // capitals
    }

    if (dm::EndPairRun(codewords, count, i))
        EncodationMode = dm::kModeAscii;
    return true;
}

}  // namespace dm::decoding
