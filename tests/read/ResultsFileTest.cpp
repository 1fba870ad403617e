// How files are named in messages, and how a results file is recognised
// before it may be replaced.
#include <gtest/gtest.h>

#include "FileNames.h"
#include "ResultsFile.h"

using namespace dorvane;

TEST(OutputFiles, NamesThatAreNotUtf8AreEscapedByteByByte)
{
    struct Case {
        std::string name;
        std::string printed;
    };
    const Case cases[] = {
        {"plain.png", "plain.png"},
        {"r\xC3\xA9sum\xC3\xA9.png", "r\xC3\xA9sum\xC3\xA9.png"},     // UTF-8 as it is
        {"a\\b.png", "a\\b.png"},
        {"r\xE9sum\xE9.png", "r\\xe9sum\\xe9.png"},
        {"\xE9\\\xC3\xA9", "\\xe9\\\xC3\xA9"},                         // a backslash before no x stays
        {"\xC0\xAF", "\\xc0\\xaf"},                                     // overlong slash
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},                            // surrogate
        {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},                   // above U+10FFFF
        {"\xE2\x82", "\\xe2\\x82"},                                     // cut sequence
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintableName(c.name), c.printed) << c.printed;
        EXPECT_EQ(IsValidUtf8(c.name), c.name == c.printed) << c.printed;
    }
}

// A name (or a message quoting a file's bytes) must stay on its line and
// must not drive the terminal; two different names never print alike.
TEST(OutputFiles, ControlCharactersAndLiteralEscapesAreEscaped)
{
    struct Case {
        std::string name;
        std::string printed;
    };
    const Case cases[] = {
        {"a\nb.png", "a\\x0ab.png"},
        {"a\rb.png", "a\\x0db.png"},
        {"\x1b[2J.png", "\\x1b[2J.png"},
        {"tab\t.png", "tab\\x09.png"},
        {"del\x7f", "del\\x7f"},
        {"c1\xC2\x9b", "c1\\xc2\\x9b"},                      // U+009B, the C1 escape introducer
        {"r\\xe9sum\\xe9.png", "r\\x5cxe9sum\\x5cxe9.png"},  // a literal "\xe9", not the byte
        {"a\\b.png", "a\\b.png"},                              // a backslash alone stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintableName(c.name), c.printed) << c.printed;
    EXPECT_NE(PrintableName("r\\xe9sum\\xe9.png"), PrintableName("r\xe9sum\xe9.png"));
}

TEST(OutputFiles, ResultsFilesAreRecognisedByTheirLines)
{
    const char* results[] = {
        "",
        "\"/data\",\"a.png\",\r\n",
        "\"/data\",\"a.png\",Result , \"x\",Module Size , (6x6),\r\n\"/d\",\"b\"\"c.png\",Result , No Read,\r\n",
        "\"/data\",\"a,b.png\",Result ,\" \"\"x\r\ny\"\"\",\r\n",      // a line break inside a quoted text
    };
    const char* others[] = {
        "notes\n",
        "\"/data\",\"a.png\",\n",                      // no CR
        "\"/data\",\"a.png\",\r\n\"tail",              // unended line
        "\"/data\",a.png,\r\n",
        "\x89PNG\r\n\x1a\n",
        "\"/data\",\"a.png\"\r\n",
        "\"name\",\"city\",42,\r\n\"x\",\"y\",7,\r\n",         // a plain CSV with the same punctuation
    };
    for (const char* text : results)
        EXPECT_TRUE(LooksLikeResultsFile(text)) << text;
    for (const char* text : others)
        EXPECT_FALSE(LooksLikeResultsFile(text)) << text;
}
