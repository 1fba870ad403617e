#include "SymbolText.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

#include "JsonReport.h"

namespace dorvane::python {

namespace {

constexpr int kLatin1 = 3;
constexpr char kReplacement[] = "\xEF\xBF\xBD";   // U+FFFD

// iconv's name of the character set an ECI announces; null for ECIs that
// carry no character set of their own (binary data, unknown numbers), whose
// bytes are read as ISO 8859-1.
const char* CharsetOfEci(int eci)
{
    switch (eci) {
    case 0:
    case 2: return "CP437";
    case 1:
    case 3: return "ISO-8859-1";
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
    case 170: return "ASCII";
    case 28: return "BIG5";
    case 29: return "GB2312";
    case 30: return "EUC-KR";
    case 31: return "GBK";
    case 32: return "GB18030";
    case 33: return "UTF-16LE";
    case 34: return "UTF-32BE";
    case 35: return "UTF-32LE";
    default: return nullptr;
    }
}

void AppendLatin1(const std::string& bytes, std::string& out)
{
    out += Latin1ToUtf8(bytes);
}

// Bytes of one ECI's stretch as UTF-8; bytes the character set does not
// allow become U+FFFD, one per byte skipped.
// When the shared character set conversion of the image library is there,
// this is the one function to hand over to it.
void AppendInCharset(const std::string& bytes, int eci, std::string& out)
{
    const char* charset = CharsetOfEci(eci);
    if (!charset || eci == kLatin1 || eci == 1) {
        AppendLatin1(bytes, out);
        return;
    }
    iconv_t cd = iconv_open("UTF-8", charset);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        AppendLatin1(bytes, out);
        return;
    }
    std::vector<char> input(bytes.begin(), bytes.end());
    char* in = input.data();
    size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* o = buffer;
        size_t outLeft = sizeof buffer;
        const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
        out.append(buffer, static_cast<size_t>(o - buffer));
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (a sequence cut short by the end): skip one byte.
        out += kReplacement;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::string SymbologyIdentifier(const std::string& text, int fnc1)
{
    if (fnc1 < 0)
        return {};
    const std::string prefix = "]d" + std::to_string(fnc1);
    return text.compare(0, prefix.size(), prefix) == 0 ? prefix : std::string();
}

std::string SymbolTextUtf8(const std::string& engineText, int fnc1)
{
    const std::string text = engineText.substr(SymbologyIdentifier(engineText, fnc1).size());
    std::string out;
    if (fnc1 < 4) {
        AppendLatin1(text, out);
        return out;
    }
    int eci = kLatin1;
    std::string stretch;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            stretch += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            stretch += '\\';
            ++i;
        } else if (i + 6 < text.size() && IsDigit(text[i + 1]) && IsDigit(text[i + 2]) && IsDigit(text[i + 3])
                   && IsDigit(text[i + 4]) && IsDigit(text[i + 5]) && IsDigit(text[i + 6])) {
            AppendInCharset(stretch, eci, out);
            stretch.clear();
            eci = std::stoi(text.substr(i + 1, 6));
            i += 6;
        } else {
            stretch += '\\';   // a lone backslash: kept as it is
        }
    }
    AppendInCharset(stretch, eci, out);
    return out;
}

}  // namespace dorvane::python
