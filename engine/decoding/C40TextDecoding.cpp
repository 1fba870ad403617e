// C40 and Text encodation: codeword pairs carrying three values each, read
// through a basic set and three shift sets.
#include "DataDecoder.h"
#include "Encodation.h"

namespace dm::decoding {

bool DataDecoder::DecodeC40Text(const unsigned char* codewords, int count, int& i, TextSink& out)
{
    if (codewords[i] == dm::kUnlatch) {
        EncodationMode = dm::kModeAscii;
        return true;
    }
    // A pair cut short by the end of the data, or one packing more than three
    // values 0..39, is not a valid encodation.
    int values[3];
    if (i + 1 >= count || !dm::UnpackTriple(codewords[i], codewords[i + 1], values))
        return false;
    for (int v : values)
        DecodeC40TextValue(v, out);
    if (DecodeError)
        return false;

    if (dm::EndPairRun(codewords, count, i))
        EncodationMode = dm::kModeAscii;
    return true;
}

void DataDecoder::DecodeC40TextValue(int v, TextSink& out)
{
    const bool text = EncodationMode == dm::kModeText;
    const int set = Shift;
    Shift = 0;
    int ch = -1;
    switch (set) {
    case 0:
        if (v <= 2)
            Shift = v + 1;
        else if (v == 3)
            ch = ' ';
        else if (v <= 13)
            ch = v + 44;                    // digits
        else
            ch = v + (text ? 83 : 51);      // small letters in Text, capitals in C40
        break;
    case 1:
        if (v <= 31)
            ch = v;                         // control characters
        else
            DecodeError = 1;
        break;
    case 2:
        if (v <= 14)
            ch = v + 33;
        else if (v <= 21)
            ch = v + 43;
        else if (v <= 26)
            ch = v + 69;
        else if (v == 27)
            ch = dm::kGroupSeparator;       // FNC1 inside the data, as in ASCII
        else if (v == 30)
            UpperShift = 1;
        else
            DecodeError = 1;
        break;
    default:
        if (v == 0)
            ch = '`';
        else if (v <= 26)
            ch = v + (text ? 64 : 96);      // capitals in Text, small letters in C40
        else if (v <= 31)
            ch = v + 96;
        else
            DecodeError = 1;
        break;
    }
    if (ch < 0)
        return;
    if (UpperShift) {
        UpperShift = 0;
        out.Put(static_cast<unsigned char>(ch + 128));
    } else {
        out.PutData(static_cast<unsigned char>(ch));
    }
}

}  // namespace dm::decoding
