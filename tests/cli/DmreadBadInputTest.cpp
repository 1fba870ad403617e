/*
 * Runs the dmread command on inputs it cannot read and checks how each is reported: exactly one
 * standard-error line of the form "dmread: <path>: <reason>", empty standard output and exit
 * status 1. The bad inputs are built in a temporary folder: missing, empty, cut-off and non-image
 * files, a folder with no images, an oversized BMP header and a file with no permissions. The
 * batch test checks that later files are still read and that their lines keep argument order.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdint>
#include <unistd.h>

#include "cli/RunDmread.h"
#include "imageio/TempDir.h"

namespace {

// A BMP header claiming 100000 x 100000 pixels at 24 bits, with no pixels.
QByteArray HugeBmpHeader()
{
    QByteArray b(54, '\0');
    // Stores v little-endian in four bytes from offset at, so 54 becomes 0x36 0x00 0x00 0x00.
    auto put32 = [&](int at, std::uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i) & 0xFF); };
    b[0] = 'B'; b[1] = 'M';
    // File size 54 and pixel offset 54 leave no pixel bytes; 40 is the info-header size, then
    // width and height.
    put32(2, 54); put32(10, 54); put32(14, 40); put32(18, 100000); put32(22, 100000);
    // One colour plane at 24 bits per pixel.
    b[26] = 1; b[28] = 24;
    return b;
}

}  // namespace

// Each bad file gives exactly one line on standard error naming it and the
// reason, nothing on standard output, and status 1.
TEST(DmreadBadInput, EachBadFileGetsOneClearLine)
{
    TempDir dir;
    const QByteArray png = BlankPng();
    // A folder whose name ends in .png must still be treated as a folder.
    QDir(dir.Path("")).mkdir("folder.png");
    struct Case {
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        {dir.Path("missing.png"), "no such file"},
        {dir.Write("empty.png", {}), "empty file"},
        {dir.Write("truncated.png", png.left(png.size() / 2)), "truncated PNG file"},
        // Decoders that would print their own complaints.
        {dir.Write("cut.tif", Blank("TIFF").left(100)), "cannot decode"},
        {dir.Write("cut.jpg", Blank("JPEG").left(300)), "truncated JPEG file"},
        {dir.Write("words.png", "not a picture at all\n"), "not an image file"},
        {dir.Path("folder.png"), "no image files in this folder"},
        {dir.Write("huge.bmp", HugeBmpHeader()), "image too large: 100000 x 100000 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const DmreadRun run = RunDmread({c.path});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty());
        // ASSERT ends the whole test, so later cases are skipped once one gives the wrong number
        // of lines.
        ASSERT_EQ(run.ErrLines().size(), 1) << run.err.toStdString();
        const QByteArray line = run.ErrLines()[0];
        EXPECT_TRUE(line.startsWith("dmread: " + QFile::encodeName(c.path) + ": ")) << line.toStdString();
        EXPECT_TRUE(line.contains(c.reason)) << line.toStdString();
    }
}

TEST(DmreadBadInput, UnreadableFileSaysPermissionDenied)
{
    // Root ignores the permission bits, so the file would stay readable.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempDir dir;
    const QString path = dir.Write("locked.png", BlankPng());
    QFile::setPermissions(path, QFileDevice::Permissions());
    const DmreadRun run = RunDmread({path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.trimmed(), "dmread: " + QFile::encodeName(path) + ": permission denied");
}

// A batch goes on past bad files: every file gets its line, in order.
TEST(DmreadBadInput, BatchGoesOnPastBadFiles)
{
    TempDir dir;
    const QString empty = dir.Write("a-empty.png", {});
    const QString blank = dir.Write("b-blank.png", BlankPng());
    const QString words = dir.Write("c-words.jpg", "hello");
    // The blank image loads but holds no symbol, so it also gets an error line.
    const DmreadRun run = RunDmread({"--no-progress", empty, dir.Path("missing.gif"), blank, words});
    EXPECT_EQ(run.exitCode, 1);
    const QList<QByteArray> lines = run.ErrLines();
    ASSERT_EQ(lines.size(), 4) << run.err.toStdString();
    EXPECT_TRUE(lines[0].contains("a-empty.png: empty file"));
    EXPECT_TRUE(lines[1].contains("missing.gif: no such file"));
    EXPECT_TRUE(lines[2].contains("b-blank.png: no symbol read ("));
    EXPECT_TRUE(lines[3].contains("c-words.jpg: not an image file"));
}
