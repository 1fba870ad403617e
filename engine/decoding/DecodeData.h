// Data codewords -> text, into a caller's bounded buffer.
#pragma once

#include <span>

#include "../common/ReadStatus.h"

namespace dm::decoding {

struct DecodedText {
    ReadStatus Result = ReadStatus::InvalidData;  // Ok or InvalidData
    int Length = 0;                       // bytes written before the terminating zero
    // The structured-append header, all 0 without one.
    int SAPosition = 0;
    int SATotal = 0;
    int SAFileID = 0;
};

// Decodes `codewords` (the data codewords of one symbol) into `text`, which
// holds `capacity` bytes; nothing is written past them, and the text is
// always terminated when capacity > 0. `fnc1` is the symbology identifier
// modifier carried across the symbols of a set (-1: none yet): the decoder
// reads it and leaves it as the data set it. Several threads may decode at
// once.
DecodedText DecodeData(std::span<const unsigned char> codewords, int& fnc1, char* text, int capacity);

}  // namespace dm::decoding
