// Bounded writer into the decoder's text buffer. Every write checks the room
// left (one byte always stays free for the terminating zero); a write that
// does not fit is dropped and marks the sink as overflowed, which the decoder
// reports as invalid data.
#pragma once

#include <cstring>

namespace dm::decoding {

struct TextSink {
    TextSink(char* buffer, int bufferSize, const int& fnc1Modifier)
        : text(buffer), capacity(buffer ? bufferSize : 0), fnc1(fnc1Modifier) {}

    char* text;
    int capacity;       // bytes of `text`, the terminating zero included
    const int& fnc1;    // the live symbology identifier modifier (4 and more: ECI in use)
    int length = 0;
    bool overflow = false;

    bool Fits(int n) const { return !overflow && n >= 0 && n <= capacity - 1 - length; }

    void Put(unsigned char byte)
    {
        if (Fits(1))
            text[length++] = static_cast<char>(byte);
        else
            overflow = true;
    }

    // A data byte: under ECI a backslash must be doubled so that it cannot be
    // mistaken for the start of a designator.
    void PutData(unsigned char byte)
    {
        Put(byte);
        if (byte == '\\' && fnc1 >= 4)
            Put(byte);
    }

    void PutText(const char* s, int n)
    {
        if (!Fits(n)) {
            overflow = true;
            return;
        }
        std::memcpy(text + length, s, static_cast<size_t>(n));
        length += n;
    }

    // Doubles every backslash already written (the text is switching to ECI
    // transmission, where a lone backslash starts a designator).
    void DoubleBackslashes()
    {
        int extra = 0;
        for (int k = 0; k < length; ++k)
            extra += text[k] == '\\';
        if (!Fits(extra)) {
            overflow = true;
            return;
        }
        int to = length + extra;
        for (int from = length - 1; from >= 0 && to > from; --from) {
            text[--to] = text[from];
            if (text[from] == '\\')
                text[--to] = '\\';
        }
        length += extra;
    }

    void Prepend(const char* s, int n)
    {
        if (!Fits(n)) {
            overflow = true;
            return;
        }
        std::memmove(text + n, text, static_cast<size_t>(length));
        std::memcpy(text, s, static_cast<size_t>(n));
        length += n;
    }

    void Terminate()
    {
        if (capacity > 0)
            text[length] = 0;
    }
};

}  // namespace dm::decoding
