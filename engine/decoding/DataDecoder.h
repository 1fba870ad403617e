// The state of one data decoding and its steps, one per encodation mode;
// used by DecodeData only.
#pragma once

#include "DecodeData.h"
#include "TextSink.h"

namespace dm::decoding {

// Decode runs the main loop and hands each codeword to the step for the current EncodationMode.
// Steps take the codeword index by reference and may latch to another mode.
class DataDecoder {
public:
    // Holds a reference, so the caller's int must outlive the decoder; every change to the
    // symbology identifier modifier lands directly in it.
    DataDecoder(int& fnc1) : fnc1(fnc1) {}
    DecodedText Decode(const unsigned char* codewords, int count, char* text, int capacity);

private:
    bool DecodeAscii(const unsigned char* codewords, int count, int& i, TextSink& out);
    void DecodeFnc1(int i, TextSink& out);
    bool DecodeStructuredAppend(const unsigned char* codewords, int count, int& i);
    bool DecodeEci(const unsigned char* codewords, int count, int& i, TextSink& out);
    bool DecodeC40Text(const unsigned char* codewords, int count, int& i, TextSink& out);
    void DecodeC40TextValue(int value, TextSink& out);
    bool DecodeX12(const unsigned char* codewords, int count, int& i, TextSink& out);
    bool DecodeEdifact(const unsigned char* codewords, int count, int& i, TextSink& out);
    bool DecodeBase256(const unsigned char* codewords, int count, int& i, TextSink& out);

    int& fnc1;
    // 0 is kModeAscii, so every decoding starts in ASCII.
    int EncodationMode = 0;
    int MacroFlag = 0;
    // Set by DecodeStructuredAppend; with it, DecodeFnc1 and the identifier prefix look at
    // SAPosition.
    int SAFlag = 0;
    int Shift = 0;
    int UpperShift = 0;
    int DecodeError = 0;
    int SAPosition = 0;
    int SATotal = 0;
    int SAFileID = 0;
};

}  // namespace dm::decoding
