#include "Gs1Text.h"

#include <algorithm>

namespace dorvane {

namespace {

constexpr char kGroupSeparator = '\x1d';

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int TwoDigits(std::string_view data)
{
    return (data[0] - '0') * 10 + (data[1] - '0');
}

// The AIs whose value has a predefined length, by their first two digits:
// the length of AI and value together (GS1 General Specifications, the table
// of element strings with predefined length). Every other value runs to the
// next separator or the end.
int PredefinedLength(int firstTwo)
{
    switch (firstTwo) {
    case 0: return 20;
    case 1: case 2: case 3: return 16;
    case 4: return 18;
    case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 19: return 8;
    case 20: return 4;
    case 31: case 32: case 33: case 34: case 35: case 36: return 10;
    case 41: return 16;
    default: return 0;
    }
}

}  // namespace

int Gs1AiLength(std::string_view data)
{
    if (data.size() < 2 || !IsDigit(data[0]) || !IsDigit(data[1]))
        return 0;
    const int p = TwoDigits(data);
    int length = 0;
    if (p <= 22 || p == 30 || p == 37 || p >= 90)
        length = 2;
    else if (p == 23 || p == 24 || p == 25 || (p >= 40 && p <= 42) || p == 71)
        length = 3;
    else if ((p >= 31 && p <= 36) || p == 39 || p == 43 || p == 70 || p == 72 || (p >= 80 && p <= 82))
        length = 4;
    if (length == 0 || data.size() < static_cast<size_t>(length))
        return 0;
    return std::all_of(data.begin(), data.begin() + length, IsDigit) ? length : 0;
}

std::optional<std::string> Gs1HumanReadable(std::string_view message)
{
    // A separator right at the start is the FNC1 some encoders repeat.
    while (!message.empty() && message.front() == kGroupSeparator)
        message.remove_prefix(1);
    if (message.empty())
        return std::nullopt;
    std::string out;
    while (!message.empty()) {
        const int aiLength = Gs1AiLength(message);
        if (aiLength == 0)
            return std::nullopt;
        const int predefined = PredefinedLength(TwoDigits(message));
        size_t valueLength = 0;
        if (predefined > 0) {
            valueLength = static_cast<size_t>(predefined - aiLength);
            if (message.size() < static_cast<size_t>(predefined))
                return std::nullopt;
            const std::string_view value = message.substr(static_cast<size_t>(aiLength), valueLength);
            if (!std::all_of(value.begin(), value.end(), IsDigit))
                return std::nullopt;
        } else {
            const size_t end = message.find(kGroupSeparator, static_cast<size_t>(aiLength));
            valueLength = (end == std::string_view::npos ? message.size() : end) - static_cast<size_t>(aiLength);
        }
        if (valueLength == 0)
            return std::nullopt;
        out += '(';
        out += message.substr(0, static_cast<size_t>(aiLength));
        out += ')';
        out += message.substr(static_cast<size_t>(aiLength), valueLength);
        message.remove_prefix(static_cast<size_t>(aiLength) + valueLength);
        // The separator after a value (needed after a variable one, allowed after any).
        if (!message.empty() && message.front() == kGroupSeparator)
            message.remove_prefix(1);
    }
    return out;
}

}  // namespace dorvane
