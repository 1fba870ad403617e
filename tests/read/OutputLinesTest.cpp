/*
 * Checks how a FileResult becomes output. JsonText and Base64 give the JSON record's text fields,
 * and JsonRecord builds one object for a file and an optional symbol. JsonLines gives one
 * newline-ended object per symbol read, or a single object when none was read. TextLines gives the
 * decoded texts, CsvEntry the batch-file entry, and FailureLine the message for a file that did
 * not load. ReadFile and MakeSymbol build the inputs, and Objects parses JsonLines output back
 * line by line.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "JsonReport.h"
#include "OutputLines.h"

using namespace dorvane;

TEST(JsonReport, TextKeepsEveryByteAsPlainAscii)
{
    struct Case {
        std::string bytes;
        std::string json;
    };
    const Case cases[] = {
        {"Hello", "\"Hello\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {std::string("\x1d" "01\n", 4), "\"\\u001d01\\n\""},
        {std::string("\0x", 2), "\"\\u0000x\""},
        {"caf\xE9", "\"caf\\u00e9\""},         // ISO 8859-1 e acute
        {"\xFF", "\"\\u00ff\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonText(c.bytes), c.json) << c.json;
}

TEST(JsonReport, Base64)
{
    EXPECT_EQ(Base64(""), "");
    // One byte leaves two pad characters, two bytes leave one, and three leave none.
    EXPECT_EQ(Base64("f"), "Zg==");
    EXPECT_EQ(Base64("fo"), "Zm8=");
    EXPECT_EQ(Base64("foo"), "Zm9v");
    EXPECT_EQ(Base64("foobar"), "Zm9vYmFy");
    // The bytes 00 FF FE give the six-bit groups 0, 15, 63 and 62, which are AP/+ in the standard
    // alphabet.
    EXPECT_EQ(Base64(std::string("\0\xFF\xFE", 3)), "AP/+");
}

namespace {

// Builds a loaded 200 x 100 8-bit picture, read on its first attempt, holding the given symbols.
FileResult ReadFile(const std::string& path, std::vector<Symbol> symbols)
{
    FileResult f;
    f.path = path;
    f.loaded = true;
    f.read.width = 200;
    f.read.height = 100;
    f.read.bitsPerPixel = 8;
    f.read.attempt = "as given";
    f.read.attempts = 1;
    f.read.symbols = std::move(symbols);
    return f;
}

// The error count goes into both the symbol and its figures, and the figures feed the results
// file's details. The first corner's x lets tests tell symbols apart, and the module size is left
// unset.
Symbol MakeSymbol(const std::string& bytes, int x, int errors)
{
    Symbol s;
    s.bytes = bytes;
    s.text = bytes;
    s.symbologyIdentifier = "]d1";
    s.corners[0] = {x, 10};
    s.verified = true;
    s.checked = "error correction";
    s.errorCount = errors;
    s.figures.errorCount = errors;
    return s;
}

// Parses each newline-ended line as one JSON object; a last line without its newline would be
// skipped.
std::vector<nlohmann::json> Objects(const std::string& lines)
{
    std::vector<nlohmann::json> objects;
    for (size_t start = 0, end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1)
        objects.push_back(nlohmann::json::parse(lines.substr(start, end - start)));
    return objects;
}

}  // namespace

TEST(JsonReport, RecordOfADecodedSymbol)
{
    // bytes holds the raw bytes and text their UTF-8 form. The record's text field takes text,
    // while text_base64 encodes bytes: 41 E9 0A gives QekK.
    Symbol s = MakeSymbol(std::string("A\xE9\n", 3), 0, 2);
    s.text = "A\xC3\xA9\n";
    s.flags = 3;
    s.status = 130;
    s.progress = 154;
    s.report = "No errors [Data decoded]";
    s.rows = 8;
    s.columns = 18;
    s.corners[1] = {10, 20};
    s.angle = 90.0;
    s.moduleWidth = 5.996;
    s.moduleHeight = 6.004;
    s.structuredAppend = StructuredAppend{2, 3, 1001};
    FileResult f = ReadFile("x.png", {s});
    f.read.readTime = 0.0123456789;
    f.read.attempt = "enlarged";
    f.read.zoom = 2;

    const auto j = nlohmann::json::parse(JsonRecord(f, &f.read.symbols[0]));
    EXPECT_EQ(j["file"], "x.png");
    EXPECT_EQ(j["decoded"], true);
    EXPECT_EQ(j["verified"], true);
    EXPECT_EQ(j["checked"], "error correction");
    EXPECT_EQ(j["text"], "A\xC3\xA9\n");
    EXPECT_EQ(j["text_base64"], "QekK");
    EXPECT_EQ(j["symbology_identifier"], "]d1");
    EXPECT_EQ(j["status"], 130);
    EXPECT_EQ(j["report"], "No errors [Data decoded]");
    EXPECT_EQ(j["progress"], 154);
    EXPECT_EQ(j["flags"], 3);
    EXPECT_EQ(j["attempt"], "enlarged");
    EXPECT_EQ(j["size"]["rows"], 8);
    EXPECT_EQ(j["size"]["columns"], 18);
    EXPECT_EQ(j["corners"][1], nlohmann::json::array({10, 20}));
    EXPECT_DOUBLE_EQ(j["angle"].get<double>(), 90.0);
    EXPECT_DOUBLE_EQ(j["module_size"][0].get<double>(), 5.996);
    EXPECT_EQ(j["error_count"], 2);
    // The read time is written rounded to six decimals, so 0.0123456789 becomes 0.012346.
    EXPECT_DOUBLE_EQ(j["read_time"].get<double>(), 0.012346);
    EXPECT_EQ(j["structured_append"]["position"], 2);
    EXPECT_EQ(j["structured_append"]["total"], 3);
    EXPECT_EQ(j["structured_append"]["file_id"], 1001);
    EXPECT_EQ(j["image"]["zoom"], 2);
    EXPECT_FALSE(j.contains("error"));
}

// A read without error correction says so, and what was checked.
TEST(JsonReport, UnverifiedReadSaysNothingWasChecked)
{
    Symbol s = MakeSymbol("abc", 0, 0);
    s.verified = false;
    s.checked = "none: read without error correction; the codewords do not check";
    const FileResult f = ReadFile("x.png", {s});
    const auto j = nlohmann::json::parse(JsonRecord(f, &f.read.symbols[0]));
    EXPECT_EQ(j["verified"], false);
    EXPECT_EQ(j["checked"], s.checked);
}

TEST(JsonReport, RecordOfAFileThatDidNotLoad)
{
    FileResult f;
    f.path = "bad\xFF.png";   // a file name that is not UTF-8
    f.loadError = "empty file";
    // JsonRecord returns the object without a line end, and a name holding the byte 0xFF must
    // still give parseable JSON on a single line.
    const std::string line = JsonRecord(f, nullptr);
    const auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["error"], "empty file");
    EXPECT_FALSE(j.contains("decoded"));
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

// A failed read describes its own picture only: no corners, angle or size of
// a symbol it did not read, and why nothing was read.
TEST(JsonReport, RecordOfAFailedReadHasNoGeometry)
{
    FileResult f = ReadFile("blank.png", {});
    f.read.failure = "No Data Matrix symbol found";
    f.read.status = 3;
    // With no symbol read, JsonLines gives a single object, so the whole output parses as one.
    const auto j = nlohmann::json::parse(JsonLines(f));
    EXPECT_EQ(j["decoded"], false);
    EXPECT_TRUE(j["corners"].is_null());
    EXPECT_EQ(j["angle"], 0.0);
    EXPECT_EQ(j["size"]["rows"], 0);
    EXPECT_EQ(j["failure"], "No Data Matrix symbol found");
}

// A picture with several symbols: a JSON object, a text line and a result
// each, in the order read, every one with the picture's own fields; a picture
// without a read keeps its single object and its "No Read".
TEST(OutputLines, OneLineAndOneResultPerSymbol)
{
    FileResult f = ReadFile("/data/two.png", {MakeSymbol("first", 10, 1), MakeSymbol("sec,ond", 200, 2)});
    f.read.width = 300;

    const std::vector<nlohmann::json> objects = Objects(JsonLines(f));
    ASSERT_EQ(objects.size(), 2u);
    const char* texts[] = {"first", "sec,ond"};
    const int xs[] = {10, 200};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(objects[i]["file"], "/data/two.png");
        EXPECT_EQ(objects[i]["text"], texts[i]);
        EXPECT_EQ(objects[i]["corners"][0][0], xs[i]);
        EXPECT_EQ(objects[i]["image"]["width"], 300);
        EXPECT_EQ(objects[i]["attempt"], "as given");
    }

    EXPECT_EQ(TextLines(f, false), "first\nsec,ond\n");
    EXPECT_EQ(TextLines(f, true), "/data/two.png: first\n/data/two.png: sec,ond\n");

    // CsvEntry splits the path into folder /data and file two.png, with one result per symbol. The
    // details show (0x0) because MakeSymbol leaves the module size unset.
    const BatchEntry entry = CsvEntry(f);
    EXPECT_EQ(entry.file, "two.png");
    ASSERT_EQ(entry.results.size(), 2u);
    EXPECT_EQ(FormatBatchLine(entry).substr(0, 60), "\"/data\",\"two.png\",Result , \"first\",Module Size , (0x0),Read ");
    // The text holding a comma is quoted again with its quotes doubled, as in the batch file's own
    // tests.
    EXPECT_NE(FormatBatchLine(entry).find(",Result ,\" \"\"sec,ond\"\"\",Module Size , (0x0),"), std::string::npos)
        << FormatBatchLine(entry);
    EXPECT_EQ(entry.results[1].details[3], "Error bits corrected = 2");

    // A picture without a read gives no text line, one JSON line, and one CSV result with no text.
    const FileResult none = ReadFile("/data/blank.png", {});
    EXPECT_EQ(TextLines(none, true), "");
    const std::string noneJson = JsonLines(none);
    EXPECT_EQ(std::count(noneJson.begin(), noneJson.end(), '\n'), 1) << noneJson;
    EXPECT_EQ(CsvEntry(none).results.size(), 1u);
    EXPECT_FALSE(CsvEntry(none).results[0].text);
}

// Every byte of the text reaches the results file: a NUL does not cut it.
TEST(OutputLines, ResultsFileKeepsTextWithNulBytes)
{
    const FileResult f = ReadFile("/data/nul.png", {MakeSymbol(std::string("AB\0CD", 5), 0, 0)});
    const std::string line = FormatBatchLine(CsvEntry(f));
    // The length 7 is passed because the literal holds a NUL, where the constructor taking only a
    // pointer would stop.
    EXPECT_NE(line.find(std::string("\"AB\0CD\"", 7)), std::string::npos);
}

// The failure line names the file and the reason on one line, whatever bytes
// either holds.
TEST(OutputLines, FailureLineIsOneEscapedLine)
{
    FileResult f;
    f.path = "evil\n\x1b[2J.png";
    f.loadError = "chunk \x1b[2J is unknown";
    // Each control byte is written as \x and two lowercase hex digits, so a newline becomes \x0a,
    // while printable bytes such as [ stay as they are.
    EXPECT_EQ(FailureLine(f), "evil\\x0a\\x1b[2J.png: chunk \\x1b[2J is unknown");
}
