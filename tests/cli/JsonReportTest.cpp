#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "JsonReport.h"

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
    o.symbolSize = {18, 8};
    o.corners[1] = {10, 20};
    o.angle = 3.14159265358979 / 2;
    o.moduleSize = {5996, 6004};
    o.errorCount = 2;
    o.totalReadTime = 0.0123456789;
    o.saPosition = 2;
    o.saTotal = 3;
    o.fileId = 1001;
    o.attempt = "enlarged";
    o.zoom = 2;

    const auto j = nlohmann::json::parse(JsonRecord(o, "x.png"));
    EXPECT_EQ(j["file"], "x.png");
    EXPECT_EQ(j["decoded"], true);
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
    EXPECT_FALSE(j.contains("error"));
}

TEST(JsonReport, RecordOfAFileThatDidNotLoad)
{
    ReadOutcome o;
    o.loadError = "empty file";
    const std::string line = JsonRecord(o, "bad\xFF.png");   // a file name that is not UTF-8
    const auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["error"], "empty file");
    EXPECT_FALSE(j.contains("decoded"));
    EXPECT_EQ(line.find('\n'), std::string::npos);
}
