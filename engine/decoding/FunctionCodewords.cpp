// The function codewords that carry no text of their own: FNC1, the
// structured-append header and the ECI designator.
#include <cstdio>

#include "DataDecoder.h"
#include "Encodation.h"

namespace dm::decoding {

namespace {

// ECI designators are transmitted with six digits.
constexpr int kLargestEci = 999999;

}  // namespace

void DataDecoder::DecodeFnc1(int i, TextSink& out)
{
    // FNC1 in the first or second data position marks the symbology
    // identifier; behind a structured-append header those positions are 4
    // and 5, and only the first symbol of a set carries the mark.
    const int first = SAFlag ? 4 : 0;
    if (!SAFlag || SAPosition == 1) {
        if (i == first) {
            fnc1 = 2;
            return;
        }
        if (i == first + 1) {
            fnc1 = 3;
            return;
        }
    }
    out.Put(dm::kGroupSeparator);
}

bool DataDecoder::DecodeStructuredAppend(const unsigned char* codewords, int count, int& i)
{
    if (i != 0 || i + 3 >= count)
        return false;
    const int b1 = codewords[i + 1];
    const int b2 = codewords[i + 2];
    const int b3 = codewords[i + 3];
    if (b1 == 0 || b2 == 0 || b2 == 255 || b3 == 0 || b3 == 255)
        return false;
    // A set size of 17 (low nibble 0) is left to the set bookkeeping to reject.
    SAPosition = (b1 >> 4) + 1;
    SATotal = 17 - (b1 & 15);
    SAFileID = b2 * 1000 + b3;
    SAFlag = 1;
    i += 3;
    return true;
}

bool DataDecoder::DecodeEci(const unsigned char* codewords, int count, int& i, TextSink& out)
{
    if (fnc1 < 4)
        out.DoubleBackslashes();
    if (fnc1 < 0)
        fnc1 = 4;
    else if (fnc1 < 4)
        fnc1 += 3;

    if (i + 1 >= count)
        return false;
    const int c1 = codewords[i + 1];
    int value;
    int used;
    if (c1 == 0 || c1 > 207) {
        return false;
    } else if (c1 <= 127) {
        value = c1 - 1;
        used = 1;
    } else if (c1 <= 191) {
        if (i + 2 >= count)
            return false;
        const int c2 = codewords[i + 2];
        if (c2 == 0 || c2 == 255)
            return false;
        value = (c1 - 128) * 254 + (c2 - 1) + 127;
        used = 2;
    } else {
        if (i + 3 >= count)
            return false;
        const int c2 = codewords[i + 2];
        const int c3 = codewords[i + 3];
        if (c2 == 0 || c2 == 255 || c3 == 0 || c3 == 255)
            return false;
        value = (c1 - 192) * 64516 + (c2 - 1) * 254 + (c3 - 1) + 16383;
        used = 3;
    }
    // The three-codeword form reaches past what six digits can transmit.
    if (value > kLargestEci)
        return false;
    char designator[16];
    const int n = std::snprintf(designator, sizeof designator, "\\%06d", value);
    out.PutText(designator, n);
    i += used;
    return true;
}

}  // namespace dm::decoding
