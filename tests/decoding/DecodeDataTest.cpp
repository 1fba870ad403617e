/*
 * Tests how codeword streams decode to text, return status and FNC1 identifier value. The table
 * cases return 130 when the decode succeeds and 133 on invalid data, keeping the text decoded
 * before the fault. The helpers build C40, Text, X12, EDIFACT and Base256 codewords the way an
 * encoder would. The separate tests cover record state carried from one symbol to the next, long
 * Base256 lengths and the bounds of the text buffer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "decoding/DecodingHarness.h"
#include "support/TestName.h"

namespace {

using dmtest::DecodeRecord;
using Bytes = std::vector<unsigned char>;

// A C40, Text or X12 codeword pair holding three values.
Bytes Pack(int v1, int v2, int v3)
{
    // For example, Pack(3, 4, 13) gives 4800 + 160 + 13 + 1 = 4974, which is the bytes 19 and 110.
    // Read the other way, the pair 89, 233 is 23017, which is the values 14, 15 and 16 and decodes
    // in C40 as "ABC".
    const int v = v1 * 1600 + v2 * 40 + v3 + 1;
    return {static_cast<unsigned char>(v / 256), static_cast<unsigned char>(v % 256)};
}

// Three EDIFACT codewords holding four 6-bit values.
Bytes Edifact(int u1, int u2, int u3, int u4)
{
    // Packs the four values into 24 bits, high byte first. Edifact(1, 2, 32, 63) gives 272447,
    // which is the bytes 4, 40 and 63.
    const int bits = (u1 << 18) | (u2 << 12) | (u3 << 6) | u4;
    return {static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 8),
            static_cast<unsigned char>(bits)};
}

// A Base256 byte as an encoder writes it at 1-based data position `pos`.
unsigned char Randomise255(int value, int pos)
{
    // For example, value 2 at position 2 gives 149 * 2 % 255 = 43 and (2 + 43 + 1) % 256 = 46.
    return static_cast<unsigned char>((value + (149 * pos) % 255 + 1) % 256);
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// fnc1 keeps its default of -1 in cases whose text carries no "]d" identifier.
struct Case {
    const char* name;
    Bytes codewords;
    int status;
    std::string text;
    int fnc1 = -1;
};

// Several rules appear in this table. Pad codeword 129 ends the data, and codewords 130 and up
// hold digit pairs. Under an ECI every backslash is doubled, including one decoded before the ECI.
// The identifier digit is 2 for GS1, 3 for AIM, 4 for ECI, and 5 or 6 for FNC1 followed by an ECI.
// For multi-codeword ECIs, {241, 128, 1} gives 0 * 254 + 1 + 126 = 127.
const Case kCases[] = {
    // ASCII
    {"letters then pad; nothing after the pad counts", {66, 67, 129, 0, 66}, 130, "AB"},
    {"digit pair", {142}, 130, "12"},
    {"digit pairs 00 and 99", {130, 229}, 130, "0099"},
    {"extended ASCII through upper shift", {235, 66}, 130, "\xC1"},
    {"no data at all", {}, 130, ""},
    {"codeword 0 is invalid, text so far kept", {66, 67, 0, 68}, 133, "AB"},
    {"reader programming is invalid", {66, 234}, 133, "A"},
    {"codewords above 241 are invalid", {242}, 133, ""},
    {"unlatch outside C40 is invalid", {254}, 133, ""},
    // FNC1
    {"FNC1 first: GS1 identifier", {232, 50, 51}, 130, "]d212", 2},
    {"FNC1 second: AIM identifier", {66, 232, 67}, 130, "]d3AB", 3},
    {"FNC1 later is a group separator", {66, 67, 232, 68}, 130, "AB\x1D" "C"},
    // Macro
    {"macro 05 header and trailer", {236, 66}, 130, "[)>\x1E" "05\x1D" "A\x1E\x04"},
    {"macro 06 header and trailer", {237}, 130, "[)>\x1E" "06\x1D\x1E\x04"},
    {"macro codeword after the start is ignored", {66, 237, 67}, 130, "AB"},
    // ECI
    {"ECI one codeword", {241, 4}, 130, "]d4\\000003", 4},
    {"ECI two codewords", {241, 128, 1}, 130, "]d4\\000127", 4},
    {"ECI three codewords", {241, 192, 1, 1}, 130, "]d4\\016383", 4},
    {"ECI 999999 is the largest", {241, 207, 63, 129}, 130, "]d4\\999999", 4},
    {"ECI above 999999 is invalid", {241, 207, 63, 130}, 133, "", 4},
    {"ECI 0 codeword is invalid", {241, 0}, 133, "", 4},
    {"ECI first codeword above 207 is invalid", {241, 208, 1, 1}, 133, "", 4},
    {"ECI second codeword 255 is invalid", {241, 130, 255}, 133, "", 4},
    {"ECI cut short", {241, 192, 1}, 133, "", 4},
    {"backslash after ECI is doubled", {241, 4, 93}, 130, "]d4\\000003\\\\", 4},
    {"backslash before ECI is doubled too", {93, 241, 4}, 130, "]d4\\\\\\000003", 4},
    {"digit pairs are never doubled (no backslash)", {241, 4, 142}, 130, "]d4\\00000312", 4},
    {"FNC1 first then ECI", {232, 241, 4, 66}, 130, "]d5\\000003A", 5},
    {"FNC1 second then ECI", {66, 232, 241, 4}, 130, "]d6A\\000003", 6},
    // Structured append
    {"header: position 3, no identifier even with FNC1", {233, 33, 1, 1, 232, 66}, 130, "\x1D" "A", -1},
    {"header: position 1 takes FNC1 at index 4", {233, 1, 1, 1, 232, 66}, 130, "]d2A", 2},
    {"header: position 1 takes FNC1 at index 5", {233, 1, 1, 1, 66, 232}, 130, "]d3A", 3},
    {"header not first is invalid", {66, 233, 33, 1, 1}, 133, "A"},
    {"header cut short", {233, 33, 1}, 133, ""},
    {"header with 0 as first codeword", {233, 0, 1, 1}, 133, ""},
    {"header with file id codeword 255", {233, 33, 255, 1}, 133, ""},
    {"header with file id codeword 0", {233, 33, 1, 0}, 133, ""},
    // C40 and Text
    {"C40 capitals", {230, 89, 233}, 130, "ABC"},
    {"Text small letters", {239, 89, 233}, 130, "abc"},
    {"C40 lone unlatch at the end is consumed", {230, 89, 233, 254}, 130, "ABC"},
    {"C40 lone ASCII codeword at the end", {230, 89, 233, 66}, 130, "ABCA"},
    {"C40 unlatch then ASCII", Cat({{230}, Pack(3, 4, 13), {254, 142, 66}}), 130, " 0912A"},
    {"C40 shift 1: control character", Cat({{230}, Pack(0, 5, 14)}), 130, "\x05" "A"},
    {"C40 shift 2: punctuation", Cat({{230}, Pack(1, 0, 1), Pack(15, 1, 26)}), 130, "!:_"},
    {"C40 shift 2 FNC1 is a group separator", Cat({{230}, Pack(1, 27, 3)}), 130, "\x1D "},
    {"C40 shift 2 upper shift", Cat({{230}, Pack(1, 30, 14)}), 130, "\xC1"},
    {"C40 shift 3: small letters and 127", Cat({{230}, Pack(2, 1, 2), Pack(31, 2, 0)}), 130, "a\x7F`"},
    {"Text shift 3: capitals", Cat({{239}, Pack(2, 1, 3)}), 130, "A "},
    {"C40 shift carries over to the next pair", Cat({{230}, Pack(14, 14, 2), Pack(26, 3, 3)}), 130, "AAz  "},
    {"C40 shift 1 value 32 is invalid (the pair is finished first)", Cat({{230}, Pack(0, 32, 3)}), 133, " "},
    {"C40 shift 2 value 28 is invalid", Cat({{230}, Pack(14, 1, 28)}), 133, "A"},
    {"C40 shift 3 value 32 is invalid", Cat({{230}, Pack(2, 32, 3)}), 133, " "},
    {"C40 largest pair", {230, 249, 255}, 130, "ZZY"},
    {"C40 pair above 63999 is invalid", {230, 250, 1}, 133, ""},
    {"C40 pair cut short", {230, 89}, 133, ""},
    {"C40 backslash under ECI is doubled", Cat({{241, 4, 230}, Pack(1, 23, 3)}), 130, "]d4\\000003\\\\ ", 4},
    // X12
    {"X12 capitals and unlatch", {238, 89, 233, 254}, 130, "ABC"},
    {"X12 special values", Cat({{238}, Pack(0, 1, 2), Pack(3, 4, 13)}), 130, "\r*> 09"},
    {"X12 value 40 and more is invalid", {238, 250, 1}, 133, ""},
    {"X12 pair cut short", {238, 89}, 133, ""},
    // EDIFACT
    {"EDIFACT four values", Cat({{240}, Edifact(1, 2, 32, 63)}), 130, "AB ?"},
    {"EDIFACT unlatch first resumes after c1", Cat({{240}, Edifact(31, 1, 2, 2)}), 130, "\x0F" "00"},
    {"EDIFACT unlatch second resumes after c2", Cat({{240}, Edifact(1, 31, 1, 2)}), 130, "AA"},
    {"EDIFACT unlatch third resumes after c3", Cat({{240}, Edifact(1, 2, 31, 0), {66}}), 130, "ABA"},
    {"EDIFACT stays latched after four values", Cat({{240}, Edifact(1, 2, 3, 4), Edifact(5, 31, 1, 2)}), 130,
     "ABCDEA"},
    {"EDIFACT with two codewords left is ASCII", {240, 66, 67}, 130, "AB"},
    {"EDIFACT with two codewords left stops at a pad", {240, 66, 129}, 130, "A"},
    {"EDIFACT backslash under ECI is doubled", Cat({{241, 4, 240}, Edifact(28, 31, 1, 2)}), 130,
     "]d4\\000003\\\\A", 4},
    // Base256
    {"Base256 field", {231, Randomise255(2, 2), Randomise255('a', 3), Randomise255('b', 4), 66}, 130, "abA"},
    {"Base256 length 0 runs to the end", {231, Randomise255(0, 2), Randomise255(0, 3), Randomise255(255, 4)},
     130, std::string("\0\xFF", 2)},
    {"Base256 field ending on the last codeword", {231, Randomise255(1, 2), Randomise255('z', 3)}, 130, "z"},
    {"Base256 field past the end", {231, Randomise255(5, 2), Randomise255('a', 3)}, 133, ""},
    {"Base256 second length codeword missing", {231, Randomise255(250, 2)}, 133, ""},
    {"Base256 backslash under ECI is doubled", {241, 4, 231, Randomise255(1, 4), Randomise255('\\', 5)}, 130,
     "]d4\\000003\\\\", 4},
};

// gtest labels a failing case with its name rather than a dump of its bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class DecodeDataCases : public testing::TestWithParam<Case> {};

TEST_P(DecodeDataCases, TextStatusAndIdentifier)
{
    const Case& c = GetParam();
    DecodeRecord code;
    EXPECT_EQ(code.Decode(c.codewords), c.status);
    EXPECT_EQ(code.Text(), c.text);
    // Whatever the status, the text must be zero-terminated at its reported length.
    EXPECT_EQ(code.GetText()[code.GetTextLen()], 0);
    EXPECT_EQ(code.GetFNC1(), c.fnc1);
}

INSTANTIATE_TEST_SUITE_P(Table, DecodeDataCases, testing::ValuesIn(kCases), [](const auto& info) {
    // The index prefix keeps names unique even where two case names would turn into the same test
    // name.
    return std::to_string(info.index) + "_" + dmtest::TestName(info.param.name);
});

TEST(DecodeData, StructuredAppendHeaderFields)
{
    DecodeRecord code;
    // Header codeword 33 splits into 2 and 1, which gives position 3 of 16.
    ASSERT_EQ(code.Decode({233, 33, 1, 1, 66}), 130);
    EXPECT_EQ(code.SAPosition(), 3);
    EXPECT_EQ(code.SATotal(), 16);
    EXPECT_EQ(code.SAFileID(), 1001);
    // A header is per symbol: the next symbol without one clears position
    // and size (its file id is simply not rewritten).
    ASSERT_EQ(code.Decode({66}), 130);
    EXPECT_EQ(code.SAPosition(), 0);
    EXPECT_EQ(code.SATotal(), 0);
}

TEST(DecodeData, IdentifierModifierCarriesOverToTheNextSymbol)
{
    // The modifier belongs to the message, which may span several symbols;
    // only a fresh start of the record clears it.
    DecodeRecord code;
    // Codeword 93 is a backslash. It is doubled in the second symbol because the ECI from the
    // first symbol still applies.
    ASSERT_EQ(code.Decode({241, 4}), 130);
    EXPECT_EQ(code.Decode({66, 93}), 130);
    EXPECT_EQ(code.Text(), "]d4A\\\\");
    code.Initialise(1);
    EXPECT_EQ(code.Decode({66, 93}), 130);
    EXPECT_EQ(code.Text(), "A\\");
}

TEST(DecodeData, Base256TwoCodewordLength)
{
    // Length codewords 250, 50: (250 - 249) * 250 + 50 = 300 bytes.
    Bytes cw = {231, Randomise255(250, 2), Randomise255(50, 3)};
    std::string expected;
    for (int k = 0; k < 300; ++k) {
        cw.push_back(Randomise255(k % 256, static_cast<int>(cw.size()) + 1));
        expected += static_cast<char>(k % 256);
    }
    cw.push_back(66);
    DecodeRecord code;
    EXPECT_EQ(code.Decode(cw), 130);
    EXPECT_EQ(code.Text(), expected + "A");
    // This removes the trailing "A" and the last byte of the field, leaving the field one byte
    // short.
    cw.resize(cw.size() - 2);  // one byte of the field missing
    EXPECT_EQ(code.Decode(cw), 133);
}

// Codeword streams far longer than any symbol holds: whatever they ask for,
// the text stays inside its buffer, ends in a zero and the call fails.
TEST(DecodeData, TextBufferOverflowIsInvalidData)
{
    // room is the buffer size less one byte for the terminating zero.
    const int room = CcDMCode::kTextBufferSize - 1;
    Bytes eciFlood;
    // Each {241, 1} adds a seven-character ECI escape to the text.
    for (int k = 0; k < 1000; ++k)
        eciFlood.insert(eciFlood.end(), {241, 1});
    // Each of these backslashes is doubled once the ECI that follows them is seen.
    Bytes backslashesThenEci(3000, 93);
    backslashesThenEci.insert(backslashesThenEci.end(), {241, 1});
    // A Base256 field of length 0 runs to the end of the stream, so every byte in it is a
    // backslash that gets doubled under the ECI.
    Bytes base256Backslashes = {241, 1, 231, Randomise255(0, 4)};
    while (base256Backslashes.size() < 3000)
        base256Backslashes.push_back(Randomise255('\\', static_cast<int>(base256Backslashes.size()) + 1));
    Bytes macroFill = {236};
    macroFill.insert(macroFill.end(), room - 7, 66);  // fills the buffer; no room for the trailer
    // With FNC1 first, the three characters of "]d2" are added to room - 2 letters, one more than
    // the buffer holds.
    Bytes prefixFill = {232};
    prefixFill.insert(prefixFill.end(), room - 2, 66);  // no room for the identifier

    for (const Bytes& cw : {eciFlood, backslashesThenEci, base256Backslashes, macroFill, prefixFill}) {
        DecodeRecord code;
        EXPECT_EQ(code.Decode(cw), 133);
        EXPECT_LE(code.GetTextLen(), room);
        EXPECT_EQ(code.GetText()[code.GetTextLen()], 0);
    }
    // Exactly full is still fine.
    Bytes exact(room, 66);
    DecodeRecord code;
    EXPECT_EQ(code.Decode(exact), 130);
    EXPECT_EQ(code.GetTextLen(), room);
}

TEST(DecodeData, SmallBufferKeepsItsBound)
{
    // The decoder honours any buffer size it is given, the zero included.
    DecodeRecord code;
    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    int length = -1;
    // "]d2AB" plus its zero exactly fills the 6 bytes.
    EXPECT_EQ(code.Decode({232, 66, 67}, buffer, 6, length), 130);
    EXPECT_EQ(std::string(buffer, 6), std::string("]d2AB\0", 6));
    code.Initialise(1);
    std::fill(std::begin(buffer), std::end(buffer), '#');
    // "]d2ABC" would need 7 bytes. The call fails, keeps "ABC" without the identifier and a zero
    // after it, and leaves the bytes beyond that untouched.
    EXPECT_EQ(code.Decode({232, 66, 67, 68}, buffer, 6, length), 133);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(std::string(buffer, 8), std::string("ABC\0####", 8));
}

}  // namespace
