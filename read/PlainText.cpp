#include "PlainText.h"

namespace dorvane {

namespace {

// U+2400 + code, in UTF-8: E2 90 80+code (code 0 to 0x3F).
void AppendControlPicture(unsigned code, std::string& out)
{
    out += '\xE2';
    out += '\x90';
    out += static_cast<char>(0x80 + code);
}

}  // namespace

std::string PrintableLine(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte == '\t') {
            out += '\t';
        } else if (byte < 0x20) {
            AppendControlPicture(byte, out);
        } else if (byte == 0x7F) {
            AppendControlPicture(0x21, out);   // U+2421, the picture of DEL
        } else if (byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
            out += "\xEF\xBF\xBD";             // a C1 control, U+0080 to U+009F
            ++i;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

}  // namespace dorvane
