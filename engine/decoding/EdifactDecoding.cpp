// EDIFACT encodation: three codewords carry four 6-bit values.
#include "DataDecoder.h"
#include "Encodation.h"

namespace dm::decoding {

bool DataDecoder::DecodeEdifact(const unsigned char* codewords, int count, int& i, TextSink& out)
{
    if (i + 2 >= count) {
        // Too few codewords left for a triple: the encoder went back to ASCII.
        // Let the main loop look at this codeword again (it may be a pad).
        EncodationMode = dm::kModeAscii;
        i -= 1;
        return true;
    }
    const int bits = (codewords[i] << 16) | (codewords[i + 1] << 8) | codewords[i + 2];
    for (int k = 0; k < 4; ++k) {
        const int u = (bits >> (18 - 6 * k)) & 63;
        if (u == 31) {
            // Resume after the last codeword that the unlatch took bits from.
            static constexpr int kLastUsed[4] = {0, 1, 2, 2};
            EncodationMode = dm::kModeAscii;
            i += kLastUsed[k];
            return true;
        }
        out.PutData(static_cast<unsigned char>((u & 32) ? u : u + 64));
    }
    i += 2;
    return true;
}

}  // namespace dm::decoding
