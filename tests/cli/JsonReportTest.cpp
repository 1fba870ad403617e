/*
 * Tests the functions that turn a read into dmread's output by calling them directly with
 * ReadOutcome values filled in by hand, so no picture is decoded. JsonText and Base64 encode the
 * decoded bytes, and JsonRecord builds one picture's JSON object. A ReadOutcome holds the
 * picture's fields and its first symbol, and further symbols sit in moreSymbols. JsonLines,
 * TextLines and CsvEntry emit one object, line or result per symbol and repeat the picture's
 * fields in each.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "JsonReport.h"
#include "OutputLines.h"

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
    // Padding follows the byte count: one byte leaves "==", two leave "=", three none. Bytes 00 FF
    // FE give "AP/+", so the alphabet ends in '+' and '/'.
    EXPECT_EQ(Base64(""), "");
    EXPECT_EQ(Base64("f"), "Zg==");
    EXPECT_EQ(Base64("fo"), "Zm8=");
    EXPECT_EQ(Base64("foo"), "Zm9v");
    EXPECT_EQ(Base64("foobar"), "Zm9vYmFy");
    EXPECT_EQ(Base64(std::string("\0\xFF\xFE", 3)), "AP/+");
}

TEST(JsonReport, RecordOfADecodedSymbol)
{
    ReadOutcome o;
    o.path = "x.png";
    o.loaded = true;
    o.width = 200;
    o.height = 100;
    o.bitsPerPixel = 8;
    o.flags = 3;
    o.decoded = true;
    o.text = std::string("A\xE9\n", 3);
    o.status = 130;
    o.progress = 154;
    o.report = "No errors [Data decoded]";
    // The record shows 18 as columns and 8 as rows, so the first member is the column count.
    o.symbolSize = {18, 8};
    o.corners[1] = {10, 20};
    // The angle is given in radians and reported in degrees: pi/2 gives 90.0.
    o.angle = 3.14159265358979 / 2;
    // The record divides by 1000: 5996 gives 5.996.
    o.moduleSize = {5996, 6004};
    o.errorCount = 2;
    // The read time is rounded to six decimals: 0.0123456789 gives 0.012346.
    o.totalReadTime = 0.0123456789;
    o.saPosition = 2;
    o.saTotal = 3;
    o.fileId = 1001;
    o.attempt = "enlarged";
    o.zoom = 2;

    const auto j = nlohmann::json::parse(JsonRecord(o, "x.png"));
    EXPECT_EQ(j["file"], "x.png");
    EXPECT_EQ(j["decoded"], true);
    // "text" shows the byte 0xE9 as UTF-8 C3 A9, while text_base64 keeps the bytes 41 E9 0A,
    // giving "QekK".
    EXPECT_EQ(j["text"], "A\xC3\xA9\n");
    EXPECT_EQ(j["text_base64"], "QekK");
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
    EXPECT_DOUBLE_EQ(j["read_time"].get<double>(), 0.012346);
    EXPECT_EQ(j["structured_append"]["position"], 2);
    EXPECT_EQ(j["structured_append"]["total"], 3);
    EXPECT_EQ(j["structured_append"]["file_id"], 1001);
    EXPECT_EQ(j["image"]["zoom"], 2);
    // "error" appears only for a file that did not load.
    EXPECT_FALSE(j.contains("error"));
}

TEST(JsonReport, RecordOfAFileThatDidNotLoad)
{
    ReadOutcome o;
    o.loadError = "empty file";
    // The name holds the byte 0xFF, which is not UTF-8, yet the record must still parse.
    const std::string line = JsonRecord(o, "bad\xFF.png");   // a file name that is not UTF-8
    const auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["error"], "empty file");
    EXPECT_FALSE(j.contains("decoded"));
    // A record never holds a newline, so each object fills exactly one output line.
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

// A picture with several symbols: a JSON object, a text line and a result
// each, in the order read, every one with the picture's own fields; a picture
// without a read keeps its single object and its "No Read".
TEST(OutputLines, OneLineAndOneResultPerSymbol)
{
    ReadOutcome o;
    o.path = "/data/two.png";
    o.loaded = true;
    o.width = 300;
    o.flags = 1;
    o.attempt = "as given";
    o.decoded = o.verified = true;
    o.text = "first";
    o.corners[0] = {10, 10};
    o.figures.errorCount = 1;
    SymbolOutcome second;
    second.decoded = second.verified = true;
    second.text = "sec,ond";
    second.corners[0] = {200, 10};
    second.figures.errorCount = 2;
    o.moreSymbols.push_back(second);

    std::vector<nlohmann::json> objects;
    const std::string json = JsonLines(o);
    // Every object must end with a newline to be counted.
    for (size_t start = 0, end; (end = json.find('\n', start)) != std::string::npos; start = end + 1)
        objects.push_back(nlohmann::json::parse(json.substr(start, end - start)));
    ASSERT_EQ(objects.size(), 2u) << json;
    const char* texts[] = {"first", "sec,ond"};
    const int xs[] = {10, 200};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(objects[i]["file"], "/data/two.png");
        EXPECT_EQ(objects[i]["text"], texts[i]);
        EXPECT_EQ(objects[i]["corners"][0][0], xs[i]);
        EXPECT_EQ(objects[i]["image"]["width"], 300);
        EXPECT_EQ(objects[i]["attempt"], "as given");
    }

    EXPECT_EQ(TextLines(o, false), "first\nsec,ond\n");
    // true puts the full path and ": " before each line.
    EXPECT_EQ(TextLines(o, true), "/data/two.png: first\n/data/two.png: sec,ond\n");

    const dorvane::BatchEntry entry = CsvEntry(o);
    // The entry keeps only the file name, and the folder gets a quoted field of its own in the
    // formatted line.
    EXPECT_EQ(entry.file, "two.png");
    ASSERT_EQ(entry.results.size(), 2u);
    EXPECT_EQ(dorvane::FormatBatchLine(entry).substr(0, 60),
              "\"/data\",\"two.png\",Result , \"first\",Module Size , (0x0),Read ");
    // The second text holds a comma, so the whole field is quoted and the inner quotes are
    // doubled.
    EXPECT_NE(dorvane::FormatBatchLine(entry).find(",Result ,\" \"\"sec,ond\"\"\",Module Size , (0x0),"),
              std::string::npos)
        << dorvane::FormatBatchLine(entry);
    // Each result carries its own symbol's error count, not the first symbol's.
    EXPECT_EQ(entry.results[1].details[3], "Error bits corrected = 2");

    ReadOutcome none;
    none.path = "/data/blank.png";
    none.loaded = true;
    none.moreSymbols.push_back(second);   // never printed without a read of the picture
    // Without a read of the picture, moreSymbols is ignored: no text line, a single JSON object,
    // and one CSV result without text.
    EXPECT_EQ(TextLines(none, true), "");
    const std::string noneJson = JsonLines(none);
    EXPECT_EQ(std::count(noneJson.begin(), noneJson.end(), '\n'), 1) << noneJson;
    EXPECT_EQ(CsvEntry(none).results.size(), 1u);
    EXPECT_FALSE(CsvEntry(none).results[0].text);
}
