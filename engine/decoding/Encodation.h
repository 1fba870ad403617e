// Encodation modes of the data decoder (DataDecoder::EncodationMode) and the
// codeword values it gives a meaning to.
#pragma once

namespace dm {

enum Encodation : int {
    kModeAscii = 0,
    kModeC40,
    kModeText,
    kModeX12,
    kModeEdifact,
    kModeUpperShift,  // the next codeword is an extended ASCII byte
    kModeBase256,
};

constexpr int kPad = 129;
constexpr int kUnlatch = 254;        // leaves C40, Text and X12
constexpr int kGroupSeparator = 29;  // transmitted for FNC1 inside the data
constexpr int kRecordSeparator = 30;
constexpr int kEndOfTransmission = 4;

// One pair of C40, Text or X12 codewords packs three values 0..39.
// Answers false when the pair encodes more than 40^3 values' worth.
inline bool UnpackTriple(int c1, int c2, int values[3])
{
    const int v = 256 * c1 + c2 - 1;
    if (v < 0 || v >= 64000)
        return false;
    values[0] = v / 1600;
    values[1] = v % 1600 / 40;
    values[2] = v % 40;
    return true;
}

// After the pair at i (and i + 1): with fewer than two codewords following,
// the encoder has returned to ASCII without a latch, and a lone unlatch there
// is just consumed. Answers whether the run ends; moves i past the pair.
inline bool EndPairRun(const unsigned char* codewords, int count, int& i)
{
    const int following = count - (i + 2);
    const bool ends = following < 2;
    if (ends && following == 1 && codewords[i + 2] == kUnlatch)
        i += 1;
    i += 1;
    return ends;
}

}  // namespace dm
