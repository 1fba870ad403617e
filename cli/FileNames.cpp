/*
 * Checks byte strings as UTF-8 and makes names printable. Utf8SequenceLength measures one
 * well-formed sequence at the front, and IsValidUtf8 walks such sequences to the end.
 * PrintableName returns a valid name unchanged. For any other name it copies the valid sequences
 * and writes each remaining byte, and each backslash, as \xNN.
 */
#include "FileNames.h"

namespace {

// Length of the valid UTF-8 sequence at the front of s, 0 when there is none
// (overlong forms, surrogates and values above U+10FFFF are not valid).
size_t Utf8SequenceLength(std::string_view s)
{
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto continuation = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    if (s.empty())
        return 0;
    if (b(0) < 0x80)
        return 1;
    // Lead bytes 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
    if (b(0) >= 0xC2 && b(0) <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (b(0) >= 0xE0 && b(0) <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        // E0 followed by a byte below A0 is an overlong form. ED followed by A0 or above would
        // encode a UTF-16 surrogate.
        if ((b(0) == 0xE0 && b(1) < 0xA0) || (b(0) == 0xED && b(1) >= 0xA0))
            return 0;
        return 3;
    }
    if (b(0) >= 0xF0 && b(0) <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        // F0 followed by a byte below 90 is overlong. F4 followed by 90 or above lies beyond
        // U+10FFFF.
        if ((b(0) == 0xF0 && b(1) < 0x90) || (b(0) == 0xF4 && b(1) >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        const size_t n = Utf8SequenceLength(bytes);
        if (n == 0)
            return false;
        bytes.remove_prefix(n);
    }
    return true;
}

std::string PrintableName(const std::string& bytes)
{
    if (IsValidUtf8(bytes))
        return bytes;
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const size_t n = Utf8SequenceLength(rest);
        // A backslash is escaped too, so a literal "\x" in the name cannot be mistaken for an
        // escape.
        if (n > 0 && rest[0] != '\\') {
            out.append(rest.substr(0, n));
            rest.remove_prefix(n);
            continue;
        }
        const auto b = static_cast<unsigned char>(rest[0]);
        // Byte 0xE9 becomes the four characters "\xe9".
        out += {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
        rest.remove_prefix(1);
    }
    return out;
}
