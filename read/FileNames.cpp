#include "FileNames.h"

#include <algorithm>

namespace dorvane {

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
    if (b(0) >= 0xC2 && b(0) <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (b(0) >= 0xE0 && b(0) <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        if ((b(0) == 0xE0 && b(1) < 0xA0) || (b(0) == 0xED && b(1) >= 0xA0))
            return 0;
        return 3;
    }
    if (b(0) >= 0xF0 && b(0) <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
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
    static const char kHex[] = "0123456789abcdef";
    const auto escape = [&](std::string& out, std::string_view seq) {
        for (const char c : seq) {
            const auto b = static_cast<unsigned char>(c);
            out += {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
        }
    };
    std::string out;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const size_t n = Utf8SequenceLength(rest);
        const auto b0 = static_cast<unsigned char>(rest[0]);
        // Control characters (C0, DEL and the C1 range, U+0080 to U+009F)
        // would break the line or drive the terminal; a backslash before an
        // x would read as an escape itself.
        const bool control = n == 1 ? (b0 < 0x20 || b0 == 0x7F)
                                    : n == 2 && b0 == 0xC2 && static_cast<unsigned char>(rest[1]) < 0xA0;
        const bool escapeLike = b0 == '\\' && rest.size() > 1 && rest[1] == 'x';
        if (n == 0 || control || escapeLike) {
            escape(out, rest.substr(0, std::max<size_t>(n, 1)));
            rest.remove_prefix(std::max<size_t>(n, 1));
            continue;
        }
        out.append(rest.substr(0, n));
        rest.remove_prefix(n);
    }
    return out;
}

}  // namespace dorvane
