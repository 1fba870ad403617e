/*
 * Turns the reader's transmitted bytes into UTF-8. ToUtf8 first skips the symbology identifier
 * that SymbologyIdentifier finds. Below modifier 4 it maps every byte as ISO 8859-1. Otherwise it
 * walks the text and splits it at each backslash followed by six digits, converting every segment
 * with the character set that EciCharset gives for the designator before it. Segments start in ISO
 * 8859-1. AppendConverted uses iconv for any other set and falls back to the Latin-1 mapping when
 * iconv cannot open that set.
 */
#include "TextCharset.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace dorvane {

namespace {

constexpr int kFirstEciModifier = 4;     // modifiers 4 to 6: ECI in use

// Latin-1 bytes are code points below 256, so each byte from 0x80 up takes two UTF-8 bytes: 0xE9
// gives 0xC3 0xA9.
void AppendLatin1(std::string& out, const std::string& bytes)
{
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | b >> 6);
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
}

// Converts one segment; a byte sequence the character set does not define
// becomes U+FFFD and the conversion goes on after its first byte.
void AppendConverted(std::string& out, const std::string& bytes, const std::string& charset)
{
    // An empty name (an ECI with no known set) and Latin-1 itself both take the byte-for-byte
    // mapping without iconv.
    if (charset.empty() || charset == "ISO-8859-1") {
        AppendLatin1(out, bytes);
        return;
    }
    const iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        AppendLatin1(out, bytes);
        return;
    }
    // iconv needs a writable input pointer that it advances, so it works through a copy of the
    // segment.
    std::string input = bytes;
    char* in = input.data();
    size_t inLeft = input.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* to = buffer;
        size_t toLeft = sizeof buffer;
        const size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
        // Output written before iconv stopped is kept, even when it stopped on an error.
        out.append(buffer, static_cast<size_t>(to - buffer));
        if (done != static_cast<size_t>(-1))
            continue;
        // E2BIG only means the buffer filled; the next pass drains into an emptied buffer.
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (a sequence cut at the segment's end): one byte is lost.
        out += "\xEF\xBF\xBD";
        ++in;
        --inLeft;
        // Resets the converter to its initial shift state, so conversion restarts cleanly at the
        // byte after the skipped one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* to = buffer;
    size_t toLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &to, &toLeft);     // the shift state's closing bytes
    out.append(buffer, static_cast<size_t>(to - buffer));
    iconv_close(cd);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

// ECIs 4 to 13 and 15 to 18 are ISO 8859 parts numbered two below, so ECI 6 gives ISO-8859-4. ECI
// 14 falls to the default and yields an empty name.
std::string EciCharset(int eci)
{
    if (eci == 0 || eci == 2)
        return "CP437";
    if (eci == 1 || eci == 3 || eci == 899)     // 899: binary data, byte for byte
        return "ISO-8859-1";
    if (eci >= 4 && eci <= 13)
        return "ISO-8859-" + std::to_string(eci - 2);
    if (eci >= 15 && eci <= 18)
        return "ISO-8859-" + std::to_string(eci - 2);
    switch (eci) {
    case 20: return "SHIFT_JIS";
    case 21: return "CP1250";
    case 22: return "CP1251";
    case 23: return "CP1252";
    case 24: return "CP1256";
    case 25: return "UTF-16BE";
    case 26: return "UTF-8";
    case 27: return "ASCII";
    case 28: return "BIG5";
    case 29: return "GB18030";
    case 30: return "EUC-KR";
    case 31: return "GBK";
    case 32: return "GB18030";
    case 33: return "UTF-16LE";
    case 34: return "UTF-32BE";
    case 35: return "UTF-32LE";
    case 170: return "ASCII";
    default: return {};
    }
}

std::string SymbologyIdentifier(const std::string& bytes, int fnc1)
{
    // Only an identifier whose digit equals the modifier counts: fnc1 2 with "]d2..." gives "]d2".
    // Any other front gives an empty string, and ToUtf8 then keeps those bytes as text.
    if (fnc1 < 0 || fnc1 > 9 || bytes.size() < 3 || bytes.compare(0, 2, "]d") != 0
        || bytes[2] != static_cast<char>('0' + fnc1))
        return {};
    return bytes.substr(0, 3);
}

std::string ToUtf8(const std::string& bytes, int fnc1)
{
    // The identifier's length, 0 or 3, is where the message starts.
    const size_t start = SymbologyIdentifier(bytes, fnc1).size();
    std::string out;
    // Modifiers below 4, including -1 for none, mean no ECI, so there are no escapes to undo and
    // no set switches.
    if (fnc1 < kFirstEciModifier) {
        AppendLatin1(out, bytes.substr(start));
        return out;
    }
    std::string charset = "ISO-8859-1";
    std::string segment;
    for (size_t i = start; i < bytes.size(); ++i) {
        if (bytes[i] != '\\') {
            segment += bytes[i];
        } else if (i + 1 < bytes.size() && bytes[i + 1] == '\\') {
            segment += '\\';
            ++i;
        } else if (i + 6 < bytes.size() && std::all_of(bytes.begin() + static_cast<long>(i) + 1,
                                                       bytes.begin() + static_cast<long>(i) + 7, IsDigit)) {
            AppendConverted(out, segment, charset);
            segment.clear();
            charset = EciCharset(std::stoi(bytes.substr(i + 1, 6)));
            i += 6;
        } else {
            segment += '\\';    // not a designator: kept as it stands
        }
    }
    // The last segment runs to the end of the bytes and may be empty.
    AppendConverted(out, segment, charset);
    return out;
}

}  // namespace dorvane
