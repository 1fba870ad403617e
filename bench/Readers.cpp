/*
 * Wraps the Dorvane engine behind the Reader interface. Each DorvaneReader keeps a bitmap wrapper,
 * a result record and an engine object across calls. On every Read it attaches the picture's
 * pixels, re-initialises and configures the record, runs the engine and copies the result into a
 * ReadOutcome. Decoded text passes through MessageBytes, which strips a "]dN" prefix and, for N of
 * 4 to 6, ECI designators. When KeepDetail is on, Detail also dumps every result field.
 */
#include "Readers.h"

#include <cctype>

#include "DMReader.h"

namespace dmbench {

namespace {

class DorvaneReader : public Reader {
public:
    DorvaneReader(int minModuleSize, int timeoutMs, int effort)
        : MinModuleSize(minModuleSize), TimeoutMs(timeoutMs), Effort(effort),
          Label(effort >= 2 ? "Dorvane_effort" + std::to_string(effort) : "Dorvane")
    {
    }
    const char* Name() const override { return Label.c_str(); }

    ReadOutcome Read(const BenchImage& image) override
    {
        // The picture's first stored row is its top row; the engine's rows
        // count from the bottom, so hand it the top row with a positive pitch.
        Dib.Attach(const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height, image.stride, 8);
        // The record is set up again on every call, so the size, timeout and effort below apply to
        // this read alone.
        Code.Initialise(1);
        Code.SetAutoSize();
        Code.SetMinModuleSize(MinModuleSize);
        Code.SetTimeout(TimeoutMs);
        Code.SetEffort(Effort);
        const int flags = Engine.Read(&Dib, &Code);
        ReadOutcome out;
        // Only bit 0 of the engine's flags counts as decoded. Status and progress are copied
        // whether or not anything was read.
        out.decoded = (flags & 1) != 0;
        out.status = Code.GetError();
        out.progress = Code.GetProgress();
        if (out.decoded)
            out.text = MessageBytes(std::string(Code.GetText(), static_cast<size_t>(Code.GetTextLen())));
        if (WithDetail)
            out.detail = Detail(flags);
        return out;
    }

    void KeepDetail(bool keep) override { WithDetail = keep; }

private:
    // The text is written as hex, so the line stays one line whatever bytes were decoded. Note
    // that the size is printed cy before cx, while the pitch is printed cx before cy.
    std::string Detail(int flags) const
    {
        CPoint corners[4];
        Code.GetCorners(corners);
        std::string d = "flags " + std::to_string(flags) + " status " + std::to_string(Code.GetError()) +
                        " progress " + std::to_string(Code.GetProgress()) + " corners";
        for (const CPoint& c : corners)
            d += " " + std::to_string(c.x) + "," + std::to_string(c.y);
        const CSize size = Code.GetSize();
        const CSize pitch = Code.GetModuleSize();
        d += " size " + std::to_string(size.cy) + "x" + std::to_string(size.cx) + " pitch " +
             std::to_string(pitch.cx) + "," + std::to_string(pitch.cy) + " corrected " +
             std::to_string(Code.GetErrorCount()) + " text ";
        const char* text = Code.GetText();
        for (int i = 0; i < Code.GetTextLen(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            static const char kHex[] = "0123456789abcdef";
            // Each byte becomes two lowercase hex digits, high nibble first: byte 0x41 gives "41".
            d += kHex[c >> 4];
            d += kHex[c & 15];
        }
        return d;
    }

    int MinModuleSize;
    int TimeoutMs;
    int Effort;
    std::string Label;
    CDib Dib;
    CcDMCode Code;
    CcDMRead Engine;
    bool WithDetail = false;
};

}  // namespace

std::unique_ptr<Reader> MakeDorvaneReader(int minModuleSize, int timeoutMs, int effort)
{
    return std::make_unique<DorvaneReader>(minModuleSize, timeoutMs, effort);
}

std::string MessageBytes(const std::string& text)
{
    // Anything not starting with "]d" and a digit is returned unchanged. With another digit, only
    // the prefix goes: "]d1ABC" gives "ABC".
    if (text.size() < 3 || text[0] != ']' || text[1] != 'd' || !std::isdigit(static_cast<unsigned char>(text[2])))
        return text;
    const char kind = text[2];
    std::string body = text.substr(3);
    if (kind != '4' && kind != '5' && kind != '6')
        return body;
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\') {
            out += body[i];
            continue;
        }
        // A doubled backslash stands for one literal backslash: "\\\\" in the body yields "\\".
        if (i + 1 < body.size() && body[i + 1] == '\\') {
            out += '\\';
            ++i;
            continue;
        }
        // A designator is a backslash followed by exactly six digits. For "]d4\000003AB", i skips
        // the six digits (the loop's ++i passes the last), giving "AB". With fewer digits, such as
        // "\12x", the backslash is copied and the digits follow as ordinary bytes.
        size_t digits = 0;
        while (digits < 6 && i + 1 + digits < body.size() &&
               std::isdigit(static_cast<unsigned char>(body[i + 1 + digits])))
            ++digits;
        if (digits == 6)
            i += 6;
        else
            out += body[i];
    }
    return out;
}

}  // namespace dmbench
