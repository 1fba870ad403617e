// Base256 encodation: a length field, then that many bytes, every codeword
// scrambled with the 255-state algorithm.
#include "DataDecoder.h"
#include "Encodation.h"

namespace dm::decoding {

namespace {

// `position` is the codeword's 1-based place in the data.
int Unrandomise255(int value, int position)
{
    const int r = (149 * position) % 255 + 1;
    const int v = value - r;
    return v >= 0 ? v : v + 256;
}

}  // namespace

bool DataDecoder::DecodeBase256(const unsigned char* codewords, int count, int& i, TextSink& out)
{
    const int length = Unrandomise255(codewords[i], i + 1);
    int first = i + 1;  // first byte of the field
    int n;
    if (length == 0) {
        n = count - first;  // the field runs to the end of the data
    } else if (length <= 249) {
        n = length;
    } else {
        if (first >= count)
            return false;
        n = (length - 249) * 250 + Unrandomise255(codewords[first], first + 1);
        first += 1;
    }
    // A field that runs past the data is not something an encoder writes.
    if (n > count - first)
        return false;
    for (int k = first; k < first + n; ++k)
        out.PutData(static_cast<unsigned char>(Unrandomise255(codewords[k], k + 1)));
    i = first + n - 1;
    EncodationMode = dm::kModeAscii;
    return true;
}

}  // namespace dm::decoding
