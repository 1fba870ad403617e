#include "TextCharset.h"

#include <iconv.h>

#include <cerrno>

namespace dorvane {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";   // U+FFFD in UTF-8
constexpr int kLatin1 = 3;                                   // the ECI in force before any designator

// Appends bytes, read in the character set, to out as UTF-8. Each byte that
// starts no valid sequence becomes U+FFFD and the conversion goes on after it.
void AppendConverted(std::string_view bytes, const char* charset, std::string& out)
{
    iconv_t cd = iconv_open("UTF-8", charset);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (size_t i = 0; i < bytes.size(); ++i)
            out += kReplacement;
        return;
    }
    char* in = const_cast<char*>(bytes.data());   // iconv takes char** but does not write through it
    size_t inLeft = bytes.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* to = buffer;
        size_t toLeft = sizeof buffer;
        const size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
        const int error = done == static_cast<size_t>(-1) ? errno : 0;
        out.append(buffer, static_cast<size_t>(to - buffer));
        if (error == EILSEQ) {
            out += kReplacement;
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);   // start afresh after the bad byte
        } else if (error == EINVAL) {
            out += kReplacement;   // a sequence cut off by the end of the segment
            break;
        } else if (error != 0 && error != E2BIG) {
            break;
        }
    }
    // Stateful character sets may still have output to give.
    char* to = buffer;
    size_t toLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &to, &toLeft);
    out.append(buffer, static_cast<size_t>(to - buffer));
    iconv_close(cd);
}

// The segment's bytes in the ECI's character set; an unknown ECI keeps its
// designator in view and gives U+FFFD for each of its bytes.
void AppendSegment(std::string_view bytes, int eci, std::string& out)
{
    if (bytes.empty())
        return;
    if (const char* charset = EciCharset(eci)) {
        AppendConverted(bytes, charset, out);
        return;
    }
    for (size_t i = 0; i < bytes.size(); ++i)
        out += kReplacement;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The ECI-escaped text: "\\" is one backslash of data, "\" and six digits a
// designator that switches the character set of what follows.
std::string FromEciText(std::string_view text)
{
    std::string out;
    std::string segment;
    int eci = kLatin1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            segment += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            segment += '\\';
            ++i;
            continue;
        }
        bool designator = i + 6 < text.size();
        for (size_t k = 1; designator && k <= 6; ++k)
            designator = IsDigit(text[i + k]);
        if (!designator) {
            segment += '\\';   // not written by the engine; kept as it stands
            continue;
        }
        AppendSegment(segment, eci, out);
        segment.clear();
        eci = 0;
        for (size_t k = 1; k <= 6; ++k)
            eci = eci * 10 + (text[i + k] - '0');
        if (!EciCharset(eci))
            out.append(text.substr(i, 7));
        i += 6;
    }
    AppendSegment(segment, eci, out);
    return out;
}

}  // namespace

const char* EciCharset(int eci)
{
    switch (eci) {
    case 0:
    case 2:
        return "CP437";
    case 1:
    case 3:
    case 899:      // binary data: each byte shown as itself
        return "ISO-8859-1";
    case 4: return "ISO-8859-2";
    case 5: return "ISO-8859-3";
    case 6: return "ISO-8859-4";
    case 7: return "ISO-8859-5";
    case 8: return "ISO-8859-6";
    case 9: return "ISO-8859-7";
    case 10: return "ISO-8859-8";
    case 11: return "ISO-8859-9";
    case 12: return "ISO-8859-10";
    case 13: return "ISO-8859-11";
    case 15: return "ISO-8859-13";
    case 16: return "ISO-8859-14";
    case 17: return "ISO-8859-15";
    case 18: return "ISO-8859-16";
    case 20: return "SHIFT_JIS";
    case 21: return "CP1250";
    case 22: return "CP1251";
    case 23: return "CP1252";
    case 24: return "CP1256";
    case 25: return "UTF-16BE";
    case 26: return "UTF-8";
    case 27:
    case 170:      // ISO 646 invariant characters
        return "ISO646-US";
    case 28: return "BIG5";
    case 29:       // GB 2312, read as its superset so that no valid text is refused
    case 32:
        return "GB18030";
    case 30: return "EUC-KR";
    case 31: return "GBK";
    case 33: return "UTF-16LE";
    case 34: return "UTF-32BE";
    case 35: return "UTF-32LE";
    default: return nullptr;
    }
}

std::string SymbologyIdentifier(std::string_view text, int fnc1)
{
    if (fnc1 < 0 || fnc1 > 9 || text.size() < 3 || text.substr(0, 2) != "]d" || text[2] != '0' + fnc1)
        return {};
    return std::string(text.substr(0, 3));
}

std::string MessageToUtf8(std::string_view text, int fnc1)
{
    text.remove_prefix(SymbologyIdentifier(text, fnc1).size());
    if (fnc1 >= 4)
        return FromEciText(text);
    return Latin1ToUtf8(text);
}

std::string ToUtf8(std::string_view text, int fnc1)
{
    std::string prefix = SymbologyIdentifier(text, fnc1);
    // The identifier the same message would carry without ECI.
    if (fnc1 == 4)
        prefix.clear();
    else if (fnc1 >= 5 && !prefix.empty())
        prefix = "]d" + std::to_string(fnc1 - 3);
    return prefix + MessageToUtf8(text, fnc1);
}

std::string Latin1ToUtf8(std::string_view bytes)
{
    std::string out;
    AppendSegment(bytes, kLatin1, out);
    return out;
}

std::string ToUtf8(std::string_view text)
{
    // The engine writes "]d2" to "]d6" only.
    const bool prefixed = text.size() >= 3 && text.substr(0, 2) == "]d" && text[2] >= '2' && text[2] <= '6';
    return ToUtf8(text, prefixed ? text[2] - '0' : -1);
}

}  // namespace dorvane
