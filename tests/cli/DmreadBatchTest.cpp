#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include "cli/RunDmread.h"
#include "imageio/TempDir.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

std::vector<std::string> JsonFiles(const QByteArray& out)
{
    std::vector<std::string> files;
    for (const QByteArray& line : out.split('\n'))
        if (!line.isEmpty())
            files.push_back(nlohmann::json::parse(line.toStdString())["file"]);
    return files;
}

}  // namespace

// Folders give their image files sorted by name; -r adds the subfolders.
TEST(DmreadBatch, FoldersAreReadInNameOrderAndRecursively)
{
    TempDir dir;
    QDir(dir.Path("")).mkpath("top/sub");
    dir.Write("top/b.png", BlankPng());
    dir.Write("top/a.PNG", BlankPng());
    dir.Write("top/notes.txt", "not an image");
    dir.Write("top/sub/c.png", BlankPng());
    const QString top = dir.Path("top");

    const DmreadRun flat = RunDmread({"--json", top});
    EXPECT_EQ(flat.exitCode, 1);
    EXPECT_EQ(JsonFiles(flat.out), (std::vector<std::string>{QFile::encodeName(top + "/a.PNG").toStdString(),
                                                             QFile::encodeName(top + "/b.png").toStdString()}));
    const DmreadRun deep = RunDmread({"--json", "-r", top});
    EXPECT_EQ(JsonFiles(deep.out).size(), 3u);
    EXPECT_EQ(JsonFiles(deep.out).back(), QFile::encodeName(top + "/sub/c.png").toStdString());
}

// The results file of a batch with a no-read and an unloadable file, byte for
// byte, with the image's folder and name in the first two fields.
TEST(DmreadBatch, CsvHoldsTheBatchResultsLayout)
{
    TempDir dir;
    const QString blank = dir.Write("blank.png", BlankPng());
    const QString broken = dir.Write("broken.png", "garbage");
    const QString csv = dir.Path("ReadResults.csv");
    const DmreadRun run = RunDmread({"--csv", csv, "--module-size", "5", "--edge-threshold", "30", blank, broken});
    EXPECT_EQ(run.exitCode, 1);
    const QByteArray folder = QFile::encodeName(QFileInfo(blank).absolutePath());
    const QByteArray contents = ReadAll(csv);
    const QList<QByteArray> lines = contents.split('\n');
    ASSERT_EQ(lines.size(), 3) << contents.toStdString();
    // No read: "Result , No Read" and the six details; the read time varies,
    // and the angle is whatever the failed read left in the record.
    const QString first = QString::fromUtf8(lines[0]).replace(
        QRegularExpression("Read Time , [0-9]+\\.[0-9]{3},Angle , [0-9]\\.[0-9],"), "Read Time , T,Angle , A,");
    EXPECT_EQ(first, "\"" + folder + "\",\"blank.png\",Result , No Read,Module Size , (0x0),Read Time , T,"
                     "Angle , A,Error bits corrected , 0,Module Size , 5,Contrast , 30,\r");
    EXPECT_EQ(lines[1], "\"" + folder + "\",\"broken.png\",\r");
    EXPECT_EQ(lines[2], "");
}

// Several threads give the same output, in the same order, as one.
TEST(DmreadBatch, TwoThreadsPrintWhatOneThreadPrints)
{
    const QString corpus = QStringLiteral(DORVANE_SHARED_DIR "/corpus");
    if (!QFileInfo(corpus).isDir())
        GTEST_SKIP() << "needs the shared corpus at " << corpus.toStdString();
    const auto withoutTimes = [](QByteArray json) {
        QByteArray out;
        for (const QByteArray& line : json.split('\n')) {
            if (line.isEmpty())
                continue;
            nlohmann::json j = nlohmann::json::parse(line.toStdString());
            j.erase("read_time");
            out += QByteArray::fromStdString(j.dump()) + '\n';
        }
        return out;
    };
    // No time limit: under load a read near the limit could end differently.
    const QStringList args = {"-r", "--no-progress", "--timeout", "0", corpus};
    const DmreadRun one = RunDmread(QStringList{"-j", "1"} + args);
    const DmreadRun two = RunDmread(QStringList{"-j", "2"} + args);
    EXPECT_EQ(one.exitCode, two.exitCode);
    EXPECT_EQ(one.out, two.out);
    EXPECT_EQ(one.err, two.err);
    EXPECT_FALSE(one.err.isEmpty() && one.out.isEmpty());
    const DmreadRun jsonOne = RunDmread(QStringList{"--json", "-j", "1"} + args);
    const DmreadRun jsonTwo = RunDmread(QStringList{"--json", "-j", "2"} + args);
    EXPECT_EQ(withoutTimes(jsonOne.out), withoutTimes(jsonTwo.out));
}
