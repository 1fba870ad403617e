/*
 * Supplies one case per encodation scheme: a data generator for a requested length, zint options
 * and the text a reader should report. FitZintData fills in the size and tries shrinking lengths
 * until zint accepts one. A too-long error moves to the next length, and any other zint error is
 * rethrown.
 */
#include "ZintCases.h"

#include <algorithm>

#include "SizeAttributes.h"

namespace dmtest {

namespace {

std::string Repeat(const std::string& unit, int length)
{
    std::string s;
    // Whole units are appended, then the result is cut to length; a negative length gives an empty
    // string.
    while (static_cast<int>(s.size()) < length)
        s += unit;
    s.resize(static_cast<size_t>(std::max(length, 0)));
    return s;
}

std::string Same(const std::string& data)
{
    return data;
}

// Readers prefix ECI data with the symbology identifier ]d4 and the
// designator, and double the backslashes of the data.
std::string WithEci26(const std::string& data)
{
    std::string text = "]d4\\000026";
    for (char ch : data) {
        text += ch;
        if (ch == '\\')
            text += '\\';
    }
    return text;
}

// GS1: ]d2, element strings without brackets, a group separator after each
// variable-length element that another one follows.
std::string Gs1Text(const std::string& data)
{
    std::string text = "]d2";
    // True after any element other than 01, so a separator goes in only before an element that
    // follows a variable one. For example, "[01]X[91]Y[91]Z" gives ]d2 01X 91Y, a separator, then
    // 91Z.
    bool variable = false;
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '[') {
            if (variable)
                text += '\x1D';
            const size_t close = data.find(']', i);
            const std::string ai = data.substr(i + 1, close - i - 1);
            variable = ai != "01";
            text += ai;
            i = close;
        } else {
            text += data[i];
        }
    }
    return text;
}

}  // namespace

const std::vector<ZintCase>& ZintCases()
{
    static const std::vector<ZintCase> cases = {
        {"ASCII", 0, {}, [](int n) { return Repeat("Ab1!x9Z", n); }, Same},
        {"C40", 230, {}, [](int n) { return Repeat("DATA\x1F", n); }, Same},
        {"Text", 239, {}, [](int n) { return Repeat("datamatrix", n); }, Same},
        {"X12", 238, {}, [](int n) { return Repeat("A*B>C\rD E", n); }, Same},
        {"EDIFACT", 240, {}, [](int n) { return Repeat("A@B^C[D]E\\", n); }, Same},
        {"Base256", 231, {}, [](int n) { return Repeat("\xC0\xC1\xC2\xFE\x80\x81\x01", n); }, Same},
        {"ECI", 241, {-1, 26, false}, [](int n) { return Repeat("Ab\\c", n); }, WithEci26},
        {"GS1", 232, {-1, 0, true},
         [](int n) { return "[01]09501101530003" + Repeat("[91]ABC123", std::max(10, n - 16) / 10 * 10); },
         Gs1Text},
    };
    return cases;
}

std::string FitZintData(const ZintCase& c, int sizeIndex)
{
    ZintOptions options = c.options;
    options.sizeIndex = sizeIndex;
    // Up to about 1.5 characters per codeword in the packed schemes.
    int length = DataCapacity(sizeIndex) * 9 / 8;
    while (length >= 1) {
        const std::string data = c.make(length);
        try {
            ZintEncode(data, options);
            return data;
        } catch (const ZintError& e) {
            if (!e.TooLong())
                throw;
        }
        // Shrinks by an eighth while long and by one when short: for example 100, 87, 76, and
        // later 7, 6, 5.
        length = std::min(length - 1, length * 7 / 8);
    }
    // Reached only when even a single unit is too long for the size.
    return {};
}

}  // namespace dmtest
