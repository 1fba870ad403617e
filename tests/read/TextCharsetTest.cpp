#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

#include "TextCharset.h"

using dorvane::EciCharset;
using dorvane::ToUtf8;

// The engine's texts, as its decoder writes them, and what a reader sees.
TEST(TextCharset, EngineTextsBecomeUtf8)
{
    struct Case {
        const char* name;
        std::string text;   // engine bytes
        int fnc1;           // GetFNC1()
        std::string utf8;
    };
    const Case cases[] = {
        {"plain ASCII", "Hello, 123", -1, "Hello, 123"},
        {"ISO 8859-1 without ECI", "Gr\xFC\xDF" "e", -1, "Grüße"},
        {"control characters stay", "[)>\x1E" "05\x1D" "A\x1E\x04", -1, "[)>\x1E" "05\x1D" "A\x1E\x04"},
        {"a plain text that looks like an identifier", "]d4\\000026x", -1, "]d4\\000026x"},
        {"GS1 identifier kept", "]d201234\x1D" "10AB\xE9", 2, "]d201234\x1D" "10ABé"},
        {"FNC1 second keeps ]d3", "]d3A\\B", 3, "]d3A\\B"},
        {"UTF-8 under ECI 26", "]d4\\000026Gr\xC3\xBC\xC3\x9F" "e", 4, "Grüße"},
        {"doubled backslash is one", "]d4\\000026C:\\\\x", 4, "C:\\x"},
        {"backslash written before the ECI", "]d4a\\\\b\\000026\xC3\xA9", 4, "a\\bé"},
        {"Shift JIS with 0x5C second bytes", "]d4\\000020\x83\x5C\x5C\x95\x5C\x5C", 4, "ソ表"},
        {"segments in several sets", "]d4\\000007\xBF\\000026\xE2\x82\xAC\\000003\xFC", 4, "П€ü"},
        {"UTF-16BE", std::string("]d4\\000025\x00\x41\x04\x1F", 14), 4, "AП"},
        {"FNC1 first with ECI gives ]d2", "]d5\\000026\xC3\xA9\x1D" "x", 5, "]d2é\x1D" "x"},
        {"FNC1 second with ECI gives ]d3", "]d6\\000026\xC3\xA9", 6, "]d3é"},
        {"later symbol of a set: no identifier", "\\000026\xC3\xA9\\\\", 4, "é\\"},
        {"invalid UTF-8 bytes", "]d4\\000026a\xFF" "b\xC3", 4, "a\uFFFD" "b\uFFFD"},
        {"surrogate in UTF-8", "]d4\\000026\xED\xA0\x80z", 4, "\uFFFD\uFFFD\uFFFDz"},
        {"ECI without character set", "]d4\\000014ab\\000003c", 4, "\\000014\uFFFD\uFFFD" "c"},
        {"binary ECI 899 byte for byte", "]d4\\000899\x01\xFF", 4, "\x01ÿ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToUtf8(c.text, c.fnc1), c.utf8);
    }
}

// Without the read's FNC1 value the identifier tells whether ECI is in use.
TEST(TextCharset, IdentifierTellsWhenTheFnc1ValueIsMissing)
{
    EXPECT_EQ(ToUtf8("]d4\\000026\xC3\xA9\\\\"), "é\\");
    EXPECT_EQ(ToUtf8("]d5\\000020\x83\x65"), "]d2テ");
    EXPECT_EQ(ToUtf8("]d2A\\\\\xE9"), "]d2A\\\\é");
    EXPECT_EQ(ToUtf8("]d7\\\\"), "]d7\\\\");
    EXPECT_EQ(ToUtf8("\xE9t\xE9"), "été");
    EXPECT_EQ(ToUtf8(""), "");
}

// Every name in the ECI table is one glibc's iconv can open.
TEST(TextCharset, EveryNamedCharacterSetIsKnownToIconv)
{
    int named = 0;
    for (int eci = 0; eci <= 999; ++eci) {
        if (const char* charset = EciCharset(eci)) {
            SCOPED_TRACE(charset);
            const iconv_t cd = iconv_open("UTF-8", charset);
            EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
            if (cd != reinterpret_cast<iconv_t>(-1))
                iconv_close(cd);
            ++named;
        }
    }
    EXPECT_GE(named, 30);
    EXPECT_STREQ(EciCharset(20), "SHIFT_JIS");
    EXPECT_STREQ(EciCharset(26), "UTF-8");
    EXPECT_EQ(EciCharset(14), nullptr);
    EXPECT_EQ(EciCharset(-1), nullptr);
}
// Texts as the reader hands them over, with the modifier it reports, and the
// message they carry.
TEST(TextCharset, MessageLeavesTheIdentifierOut)
{
    struct Case {
        std::string bytes;
        int fnc1;
        std::string utf8;
    };
    const Case cases[] = {
        {"plain", -1, "plain"},
        {"caf\xE9 \\", -1, "café \\"},                                   // no ECI: ISO 8859-1, backslash as it is
        {"]d2" "0112345", 2, "0112345"},                               // identifier dropped
        {"]d2" "0112345", -1, "]d20112345"},                           // no modifier: nothing dropped
        {"]d4\\000026Gr\xC3\xBC\xC3\x9F" "e", 4, "Grüße"},
        {"]d4\\000026a\\\\b", 4, "a\\b"},                               // a doubled backslash is one
        {"]d4K\xF6ln \\000026\xE2\x82\xAC", 4, "Köln €"},              // the default set until the first switch
        {"]d4\\000007\xB4\xD0\xE0", 4, "Дар"},                          // ISO 8859-5
        {std::string("]d4\\000025\x04\x14\x00\x30", 14), 4, "Д0"},                       // UTF-16BE
        {"]d4\\000020\x93\xFA\x96\x7B", 4, "日本"},                     // Shift JIS
        {"]d4\\000026a\xFF" "b", 4, "a\xEF\xBF\xBD" "b"},              // not UTF-8: U+FFFD, then on
        {"]d4\\000026\xE2\x82", 4, "\xEF\xBF\xBD"},                 // cut at the end: one U+FFFD
        {"]d4\\000999\xE9", 4, "\\000999\xEF\xBF\xBD"},                // no known set: designator shown
        {"]d5\\000026\xC3\xA9", 5, "é"},
        {"]d4\\12x", 4, "\\12x"},                                        // not a designator
    };
    for (const Case& c : cases)
        EXPECT_EQ(dorvane::MessageToUtf8(c.bytes, c.fnc1), c.utf8) << c.bytes;
}

TEST(TextCharset, SymbologyIdentifierIsTheReadersPrefix)
{
    EXPECT_EQ(dorvane::SymbologyIdentifier("]d2012", 2), "]d2");
    EXPECT_EQ(dorvane::SymbologyIdentifier("]d4\\000026", 4), "]d4");
    EXPECT_EQ(dorvane::SymbologyIdentifier("]d2012", 3), "");      // another modifier
    EXPECT_EQ(dorvane::SymbologyIdentifier("]d2012", -1), "");
    EXPECT_EQ(dorvane::SymbologyIdentifier("]d", 2), "");
    EXPECT_EQ(dorvane::Latin1ToUtf8("r\xE9sum\xE9"), "résumé");
}
