#include <gtest/gtest.h>

#include "TextCharset.h"

using dorvane::ToUtf8;

// Texts as the reader hands them over, with the modifier it reports, and the
// message they carry.
TEST(TextCharset, ConvertsEachEciSegmentFromItsCharacterSet)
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
        {"]d4\\000026\xE2\x82", 4, "\xEF\xBF\xBD\xEF\xBF\xBD"},         // cut at the end
        {"]d4\\000999\xE9", 4, "é"},                                    // no known set: ISO 8859-1
        {"]d5\\000026\xC3\xA9", 5, "é"},
        {"]d4\\12x", 4, "\\12x"},                                        // not a designator
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToUtf8(c.bytes, c.fnc1), c.utf8) << c.bytes;
}

TEST(TextCharset, SymbologyIdentifierIsTheReadersPrefix)
{
    EXPECT_EQ(dorvane::SymbologyIdentifier("]d2012", 2), "]d2");
    EXPECT_EQ(dorvane::SymbologyIdentifier("]d4\\000026", 4), "]d4");
    EXPECT_EQ(dorvane::SymbologyIdentifier("]d2012", 3), "");      // another modifier
    EXPECT_EQ(dorvane::SymbologyIdentifier("]d2012", -1), "");
    EXPECT_EQ(dorvane::SymbologyIdentifier("]d", 2), "");
    EXPECT_EQ(dorvane::EciCharset(26), "UTF-8");
    EXPECT_EQ(dorvane::EciCharset(14), "");
}
