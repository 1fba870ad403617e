#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include "cli/RunDmread.h"
#include "imageio/TempDir.h"

// A picture without a symbol: a no-read with the engine's report, exit 1.
TEST(DmreadRead, NoReadReportsTheEnginesStatus)
{
    TempDir dir;
    const QString blank = dir.Write("blank.png", BlankPng());
    const DmreadRun run = RunDmread({"--json", blank});
    EXPECT_EQ(run.exitCode, 1);
    const auto j = nlohmann::json::parse(run.out.toStdString());
    EXPECT_EQ(j["decoded"], false);
    EXPECT_EQ(j["text"], "");
    EXPECT_EQ(j["flags"].get<int>() & 16, 16);
    EXPECT_GE(j["progress"].get<int>(), 145);
    EXPECT_EQ(j["image"]["bits_per_pixel"], 8);
    EXPECT_EQ(j["attempt"], "as given");
    EXPECT_TRUE(run.err.contains("no symbol read (" + QByteArray::fromStdString(j["report"].get<std::string>()) + ")"));
}

// A region that reaches outside the picture is clipped to it, and the user
// is told; one wholly outside it searches nothing (never the whole picture).
TEST(DmreadRead, RegionOutsideTheImageIsClippedOrEmpty)
{
    TempDir dir;
    const QString blank = dir.Write("blank.png", BlankPng(60, 40));
    const QString hello = QStringLiteral(DORVANE_SOURCE_DIR "/examples/hello.png");
    for (const QStringList& extra : {QStringList{}, QStringList{"--zoom"}, QStringList{"--try-harder"}}) {
        for (const char* roi : {"0,0,61,39", "-1,0,10,10", "0,0,2147483647,2147483647"}) {
            const DmreadRun run = RunDmread(QStringList{"--roi", roi, blank} + extra);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains("the region of interest reaches outside the 60 x 40 picture")) << roi << run.err.toStdString();
        }
        const DmreadRun outside = RunDmread(QStringList{"--roi", "100,100,200,200", blank} + extra);
        EXPECT_EQ(outside.exitCode, 1);
        EXPECT_TRUE(outside.err.contains("lies outside the 60 x 40 picture")) << outside.err.toStdString();
        // The symbol of a picture whose region reaches beyond it is still read.
        const DmreadRun clipped = RunDmread(QStringList{"--roi", "-50,-50,400,400", hello} + extra);
        EXPECT_EQ(clipped.exitCode, 0) << clipped.err.toStdString();
        EXPECT_EQ(clipped.out, "Hello, Dorvane!\n");
        EXPECT_EQ(RunDmread(QStringList{"--roi", "500,500,600,600", hello} + extra).exitCode, 1);
    }
}

namespace {

const QString kExamples = QStringLiteral(DORVANE_SOURCE_DIR "/examples");

QByteArray Expected(const QString& image)
{
    QFile file(image.left(image.lastIndexOf('.')) + ".txt");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return file.readAll();
}

QByteArray FromBase64(const nlohmann::json& j)
{
    return QByteArray::fromBase64(QByteArray::fromStdString(j["text_base64"].get<std::string>()));
}

// hello.png turned into a mirror image of itself.
QString MirroredHello(const TempDir& dir)
{
    const QString path = dir.Path("mirrored.png");
    EXPECT_TRUE(QImage(kExamples + "/hello.png").mirrored(true, false).save(path));
    return path;
}

}  // namespace

// Every sample image reads to its expected bytes with the default properties.
TEST(DmreadRead, ExamplesReadToTheirTexts)
{
    const DmreadRun run = RunDmread({"--json", kExamples});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    int images = 0;
    for (const QByteArray& line : run.out.split('\n')) {
        if (line.isEmpty())
            continue;
        const auto j = nlohmann::json::parse(line.toStdString());
        const QString file = QString::fromStdString(j["file"]);
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(j["decoded"], true);
        EXPECT_EQ(FromBase64(j), Expected(file));
        ++images;
    }
    EXPECT_EQ(images, QDir(kExamples).entryList({"*.png", "*.jpg", "*.bmp"}, QDir::Files).size());
}

// --raw writes the text's bytes and nothing else; without it the text is
// printed as UTF-8 (the symbol's text is ISO 8859-1) with a newline, and a
// file name in front when several images are read.
TEST(DmreadRead, RawAndPlainOutput)
{
    const QString latin1 = kExamples + "/latin1-4bit.bmp";
    const QString hello = kExamples + "/hello.png";
    const QByteArray latin1Utf8 = QString::fromLatin1(Expected(latin1)).toUtf8();
    EXPECT_EQ(latin1Utf8, "Gr\u00fc\u00dfe aus K\u00f6ln");
    EXPECT_EQ(RunDmread({"--raw", latin1}).out, Expected(latin1));
    EXPECT_EQ(RunDmread({latin1}).out, latin1Utf8 + "\n");
    const DmreadRun both = RunDmread({"--no-progress", hello, latin1});
    EXPECT_EQ(both.exitCode, 0);
    EXPECT_EQ(both.out, QFile::encodeName(hello) + ": " + Expected(hello) + "\n" + QFile::encodeName(latin1) + ": "
                            + latin1Utf8 + "\n");
    EXPECT_TRUE(both.err.isEmpty()) << both.err.toStdString();
}

TEST(DmreadRead, JsonDescribesTheSymbol)
{
    const DmreadRun run = RunDmread({"--json", kExamples + "/hello.png"});
    ASSERT_EQ(run.exitCode, 0);
    const auto j = nlohmann::json::parse(run.out.toStdString());
    EXPECT_EQ(j["text"], "Hello, Dorvane!");
    EXPECT_EQ(j["status"], 130);
    EXPECT_EQ(j["report"], "No errors [Data decoded]");
    EXPECT_EQ(j["progress"], 154);
    EXPECT_EQ(j["flags"], 3);
    EXPECT_EQ(j["size"]["rows"], 18);
    EXPECT_EQ(j["size"]["columns"], 18);
    EXPECT_EQ(j["error_count"], 0);
    EXPECT_EQ(j["structured_append"], nullptr);
    EXPECT_EQ(j["attempt"], "as given");
    // 18 modules of 6 pixels, upright: the L's vertex lower left, its arm along +x.
    EXPECT_NEAR(j["module_size"][0].get<double>(), 6.0, 0.3);
    EXPECT_NEAR(j["module_size"][1].get<double>(), 6.0, 0.3);
    const double angle = j["angle"].get<double>();
    EXPECT_TRUE(angle < 2.0 || angle > 358.0) << angle;
    const auto& vertex = j["corners"][1];
    const auto& arm = j["corners"][2];
    EXPECT_NEAR(arm[0].get<int>() - vertex[0].get<int>(), 18 * 6, 4);
    EXPECT_GT(j["read_time"].get<double>(), 0.0);

    // Enlarged first, the same symbol is described in the picture's own pixels.
    const auto zoomed = nlohmann::json::parse(RunDmread({"--json", "--zoom", kExamples + "/hello.png"}).out.toStdString());
    EXPECT_EQ(zoomed["image"]["zoom"], 2);
    EXPECT_NEAR(zoomed["module_size"][0].get<double>(), 6.0, 0.3);
    for (int k = 0; k < 4; ++k)
        for (int axis = 0; axis < 2; ++axis)
            EXPECT_NEAR(zoomed["corners"][k][axis].get<int>(), j["corners"][k][axis].get<int>(), 1) << k;
}

// A decoded text in the results file; its comma makes the field quoted.
TEST(DmreadRead, CsvLineOfADecodedText)
{
    TempDir dir;
    const QString csv = dir.Path("r.csv");
    const QString hello = kExamples + "/hello.png";
    ASSERT_EQ(RunDmread({"--csv", csv, hello}).exitCode, 0);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(file.readAll()).replace(QRegularExpression("Read Time , [0-9]+\\.[0-9]{3},"),
                                                                    "Read Time , T,");
    const QString expected = "\"" + kExamples + "\",\"hello.png\",Result ,\" \"\"Hello, Dorvane!\"\"\",Module Size , (6x6),"
                             "Read Time , T,Angle , 0.0,Error bits corrected , 0,Module Size , 6,Contrast , 20,\r\n";
    EXPECT_EQ(line.toStdString(), expected.toStdString());
}

// A mirrored symbol: found but unreadable as it is; --mirror reads it, and so
// does --try-harder, which says which attempt did.
TEST(DmreadRead, MirrorAndTryHarder)
{
    TempDir dir;
    const QString mirrored = MirroredHello(dir);
    // The photo detector (the default effort) reads either chirality as given.
    EXPECT_EQ(RunDmread({mirrored}).out, "Hello, Dorvane!\n");
    // The classic chain needs --mirror, or --try-harder's mirrored attempt.
    EXPECT_EQ(RunDmread({"--effort", "0", mirrored}).exitCode, 1);
    EXPECT_EQ(RunDmread({"--effort", "0", "--mirror", mirrored}).out, "Hello, Dorvane!\n");
    // No time limit: the attempts before the mirrored one share the image's
    // limit, and take seconds in a sanitizer build.
    const DmreadRun harder = RunDmread({"--effort", "0", "--json", "--try-harder", "--timeout", "0", mirrored});
    EXPECT_EQ(harder.exitCode, 0);
    const auto j = nlohmann::json::parse(harder.out.toStdString());
    EXPECT_EQ(j["text"], "Hello, Dorvane!");
    EXPECT_EQ(j["attempt"], "mirrored");
    const DmreadRun plain = RunDmread({"--effort", "0", "--try-harder", "--timeout", "0", mirrored});
    EXPECT_EQ(plain.out, "Hello, Dorvane!\n");
    EXPECT_TRUE(plain.err.contains("read by the attempt: mirrored")) << plain.err.toStdString();
}

// The region of interest limits the search, in the reader's coordinates
// (y from the bottom row); with --zoom it keeps covering the same part.
TEST(DmreadRead, RegionOfInterestLimitsTheSearch)
{
    const QString hello = kExamples + "/hello.png";   // 164 x 164, symbol from about 27 to 135
    struct Case {
        QStringList args;
        int exitCode;
    };
    const Case cases[] = {
        {{"--roi", "10,10,160,160"}, 0},
        {{"--roi", "0,0,80,163"}, 1},                  // the left half only
        {{"--roi", "10,10,160,160", "--zoom"}, 0},
        {{"--roi", "0,0,80,163", "--zoom"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const DmreadRun run = RunDmread(c.args + QStringList{hello});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_FALSE(run.err.contains("does not fit"));
    }
}
