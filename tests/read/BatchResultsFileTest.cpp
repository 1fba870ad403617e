/*
 * Checks the batch results file. DetailLines turns a ReadFigures into "name = value" texts, and
 * MakeBatchResult pairs those texts with a decoded text. FormatBatchLine and FormatBatchResults
 * lay each BatchEntry out as one CRLF-ended comma-separated line: quoted folder, quoted file name,
 * result and details. WriteBatchResultsFile writes that same text to disk and reports a failure
 * through its optional reason string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "BatchResultsFile.h"

using namespace dorvane;

namespace {

ReadFigures Figures()
{
    ReadFigures f;
    f.moduleSizeX = 5500;      // rounds half up to 6
    f.moduleSizeY = 2499;      // 2
    // The read time is written to three decimals (0.0125 becomes 0.013) and the angle to one
    // (1.5708 becomes 1.6), as kDetails shows.
    f.readTime = 0.0125;
    f.angle = 1.5708;
    f.errorCount = 3;
    f.minModuleSize = 6;
    f.contrast = 20;
    return f;
}

// In the file form of the details, each " = " of DetailLines becomes " , " and every pair ends
// with a comma, so name and value sit in separate fields.
const char kDetails[] =
    "Module Size , (6x2),Read Time , 0.013,Angle , 1.6,Error bits corrected , 3,Module Size , 6,Contrast , 20,";
// A no-read with the same figures: the module size and angle the engine's
// record kept from an earlier picture are not written.
const char kNoReadDetails[] =
    "Module Size , (0x0),Read Time , 0.013,Angle , 0.0,Error bits corrected , 3,Module Size , 6,Contrast , 20,";

}  // namespace

TEST(BatchResultsFile, DetailLinesAreTheBatchTexts)
{
    EXPECT_EQ(DetailLines(Figures()),
              (std::vector<std::string>{"Module Size = (6x2)", "Read Time = 0.013", "Angle = 1.6",
                                        "Error bits corrected = 3", "Module Size = 6", "Contrast = 20"}));
    ReadFigures none;
    // A default ReadFigures writes a module size of (0x0) and an angle of 0.0, while an error
    // count of -1 is written as it stands.
    none.errorCount = -1;
    EXPECT_EQ(DetailLines(none)[0], "Module Size = (0x0)");
    EXPECT_EQ(DetailLines(none)[2], "Angle = 0.0");
    EXPECT_EQ(DetailLines(none)[3], "Error bits corrected = -1");
    // A text is quoted in the result line; an empty text gives No Read instead.
    EXPECT_EQ(MakeBatchResult("hi", none).ResultLine(), "Result = \"hi\"");
    EXPECT_EQ(MakeBatchResult("", none).ResultLine(), "Result = No Read");
}

// A decoded text, a no-read, and an image that could not be loaded.
TEST(BatchResultsFile, WritesOneLinePerImageInTheBatchLayout)
{
    // An entry with no results stands for an image that did not load, and its line holds just the
    // two quoted names; the folder "/one/" keeps its trailing slash.
    const std::vector<BatchEntry> entries = {
        {"/scans", "a.png", {MakeBatchResult("Hello 123", Figures())}},
        {"/scans", "b.png", {MakeBatchResult("", Figures())}},
        {"/scans", "broken.png", {}},
        {"/one/", "c.jpg", {MakeBatchResult("x", Figures())}},
    };
    const std::string expected =
        std::string("\"/scans\",\"a.png\",Result , \"Hello 123\",") + kDetails + "\r\n"
        + "\"/scans\",\"b.png\",Result , No Read," + kNoReadDetails + "\r\n"
        + "\"/scans\",\"broken.png\",\r\n"
        + "\"/one/\",\"c.jpg\",Result , \"x\"," + kDetails + "\r\n";
    EXPECT_EQ(FormatBatchResults(entries), expected);

    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "batch-results-file-test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "ReadResults.csv").native();
    // Old contents longer than the expected text check that the file is replaced as a whole, with
    // no old bytes left after the new ones.
    std::ofstream(path, std::ios::binary) << "old contents, longer than the new ones\r\n"
                                             "old contents, longer than the new ones\r\n"
                                             "old contents, longer than the new ones\r\n";
    ASSERT_TRUE(WriteBatchResultsFile(path, entries));
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), expected);

    EXPECT_EQ(FormatBatchResults({}), "");
    std::string reason;
    // Writing into a folder that does not exist returns false and fills the reason string.
    EXPECT_FALSE(WriteBatchResultsFile((dir / "no/such/folder/r.csv").native(), entries, &reason));
    EXPECT_FALSE(reason.empty());
    std::filesystem::remove_all(dir);
}

// Texts that would split or break a comma-separated line are quoted the usual
// way; everything else, "=" inside the text included, is written unchanged.
TEST(BatchResultsFile, QuotesTextsThatWouldBreakTheLine)
{
    struct Case {
        std::string text;
        std::string field;
    };
    // Each field is a space followed by the quoted text. When the text holds a comma, a quote or a
    // line break, that whole field is quoted again with its quotes doubled, so a,b gives " "a,b""
    // and then " ""a,b""".
    const Case cases[] = {
        {"a=b", " \"a=b\""},
        {"a,b", "\" \"\"a,b\"\"\""},
        {"say \"hi\"", "\" \"\"say \"\"hi\"\"\"\"\""},
        {"two\r\nlines", "\" \"\"two\r\nlines\"\"\""},
        {"tab\there", " \"tab\there\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const BatchEntry entry{"d", "f", {MakeBatchResult(c.text, Figures())}};
        EXPECT_EQ(FormatBatchLine(entry), "\"d\",\"f\",Result ," + c.field + "," + kDetails + "\r\n");
    }
    // Folder and file names are always quoted, with their own quotes doubled, whatever they hold.
    const BatchEntry quotedName{"my \"scans\"", "x,\"y\".png", {}};
    EXPECT_EQ(FormatBatchLine(quotedName), "\"my \"\"scans\"\"\",\"x,\"\"y\"\".png\",\r\n");
}
