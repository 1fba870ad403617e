// What a hostile probe of dmread tried: output files aimed at the input,
// names and messages that would drive the terminal, regions outside the
// picture, files and streams larger than any picture of the pixel limit,
// decoding that would outlast the time limit, and options that do nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <nlohmann/json.hpp>

#include <cstdint>

#include "cli/PictureFiles.h"
#include "cli/RunDmread.h"
#include "imageio/TempDir.h"

namespace {

const QString kHello = QStringLiteral(DORVANE_SOURCE_DIR "/examples/hello.png");

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

std::uint32_t Crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

QByteArray Be32(std::uint32_t v)
{
    return QByteArray(1, char(v >> 24)) + char(v >> 16 & 0xFF) + char(v >> 8 & 0xFF) + char(v & 0xFF);
}

// A whole PNG with one more chunk of this type (checksum right) before IEND.
QByteArray PngWithChunk(const QByteArray& type)
{
    QByteArray png = BlankPng();
    const QByteArray data = "x";
    const QByteArray chunk = Be32(static_cast<std::uint32_t>(data.size())) + type + data + Be32(Crc32(type + data));
    png.insert(png.size() - 12, chunk);
    return png;
}

// Every byte of standard error below the space is a line break.
bool OnlyLineBreaksAmongControls(const QByteArray& err)
{
    for (const char c : err)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n')
            return false;
    return true;
}

// TGA files of the other kinds (Qt reads only uncompressed true colour): the
// picture's grey levels as grey, as a palette of greys, or as true colour,
// each plain or run-length encoded, rows from the bottom.
QByteArray TgaOfKind(const QImage& picture, int imageType)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const int kind = imageType & 7;
    QByteArray b(18, '\0');
    b[1] = kind == 1 ? 1 : 0;
    b[2] = char(imageType);
    if (kind == 1) {
        b[5] = 0;                               // 256 entries of 24 bits
        b[6] = 1;
        b[7] = 24;
    }
    b[12] = char(grey.width() & 0xFF);
    b[13] = char(grey.width() >> 8);
    b[14] = char(grey.height() & 0xFF);
    b[15] = char(grey.height() >> 8);
    b[16] = kind == 2 ? 24 : 8;
    if (kind == 1)
        for (int i = 0; i < 256; ++i)           // a reversed ramp: index 0 white
            b += QByteArray(3, char(255 - i));
    const auto pixel = [&](int level) {
        if (kind == 1)
            return QByteArray(1, char(255 - level));
        return kind == 2 ? QByteArray(3, char(level)) : QByteArray(1, char(level));
    };
    for (int y = grey.height() - 1; y >= 0; --y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width();) {
            if (imageType < 8) {
                b += pixel(row[x++]);
                continue;
            }
            // Runs of equal pixels up to 128, otherwise single raw packets.
            int run = 1;
            while (x + run < grey.width() && run < 128 && row[x + run] == row[x])
                ++run;
            if (run > 1)
                b += char(0x80 | (run - 1));
            else
                b += char(0);
            b += pixel(row[x]);
            x += run;
        }
    }
    return b;
}

}  // namespace

// The results file never replaces the file standard input reads, however it
// is named, not even with --force.
TEST(DmreadHostileInput, ResultsFileNeverReplacesStandardInput)
{
    TempDir dir;
    const QString image = dir.Write("a.png", ReadAll(kHello));
    for (const QString& target : {image, QStringLiteral("/dev/stdin")}) {
        const DmreadRun run = RunDmreadInShell("\"$DMREAD\" --force --csv '" + target + "' - < '" + image + "'");
        EXPECT_EQ(run.exitCode, 2) << target.toStdString();
        EXPECT_TRUE(run.err.contains("is one of the images to read (standard input)")) << run.err.toStdString();
        EXPECT_EQ(ReadAll(image), ReadAll(kHello)) << target.toStdString();
    }
}

// File names and load errors that hold line breaks or escape sequences are
// printed escaped: one line per file, nothing that drives the terminal.
TEST(DmreadHostileInput, NamesAndMessagesCannotDriveTheTerminal)
{
    TempDir dir;
    dir.Write(QStringLiteral("new\nline.png"), BlankPng());
    dir.Write(QStringLiteral("esc\x1b[2J.png"), BlankPng());
    dir.Write(QStringLiteral("cr\rback.png"), BlankPng());
    dir.Write(QStringLiteral("chunk.png"), PngWithChunk(QByteArray("\x1b[2J", 4)));
    const DmreadRun run = RunDmread({"--no-progress", dir.Path("")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.ErrLines().size(), 4) << run.err.toStdString();
    EXPECT_TRUE(OnlyLineBreaksAmongControls(run.err)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("new\\x0aline.png: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("esc\\x1b[2J.png: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("cr\\x0dback.png: ")) << run.err.toStdString();

    const DmreadRun json = RunDmread({"--json", dir.Path("")});
    EXPECT_TRUE(OnlyLineBreaksAmongControls(json.out));
    EXPECT_EQ(json.out.count('\n'), 4);
}

// The time limit bounds the whole picture, its loading included: a picture
// that takes longer than the limit to decode is not read after it.
TEST(DmreadHostileInput, TimeLimitCountsTheLoading)
{
    TempDir dir;
    QImage big(4000, 4000, QImage::Format_Grayscale8);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.scanLine(y)[x] = static_cast<uchar>((x * 7 + y * 13) ^ (x * y));
    const QString path = dir.Write("big.png", Encoded(big, "PNG"));
    const DmreadRun run = RunDmread({"--json", "--timeout", "1", path});
    EXPECT_EQ(run.exitCode, 1);
    const auto j = nlohmann::json::parse(run.out.toStdString());
    EXPECT_EQ(j["timed_out"], true) << run.out.toStdString();
    EXPECT_EQ(j["attempts"], 0);
}

// A file or a stream larger than any picture of the pixel limit can be is
// refused without reading it all.
TEST(DmreadHostileInput, FilesLargerThanThePixelLimitNeedsAreRefused)
{
    TempDir dir;
    const QByteArray bytes = BlankPng() + QByteArray(3 << 20, 'x');
    const QString path = dir.Write("padded.png", bytes);
    const DmreadRun file = RunDmread({"--max-pixels", "1000", path});
    EXPECT_EQ(file.exitCode, 1);
    EXPECT_TRUE(file.err.contains("file too large")) << file.err.toStdString();
    RunOptions input;
    input.input = bytes;
    const DmreadRun stream = RunDmread({"--max-pixels", "1000", "-"}, input);
    EXPECT_EQ(stream.exitCode, 1);
    EXPECT_TRUE(stream.err.contains("file too large")) << stream.err.toStdString();
}

// A JPEG of a great many scans would decode for minutes: refused at once.
TEST(DmreadHostileInput, JpegOfManyScansIsRefused)
{
    TempDir dir;
    QByteArray jpeg("\xFF\xD8", 2);
    for (int i = 0; i < 500; ++i)
        jpeg += QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x12\x34", 12);
    jpeg += QByteArray("\xFF\xD9", 2);
    const DmreadRun run = RunDmread({dir.Write("scans.jpg", jpeg)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("JPEG file of 500 scans")) << run.err.toStdString();
}

// TGA files of every kind are read: grey, colour-mapped and true colour,
// plain and run-length encoded.
TEST(DmreadHostileInput, TgaFilesOfEveryKindAreRead)
{
    TempDir dir;
    const QImage symbol = SymbolPicture(AsciiCodewords("Targa"));
    for (const int type : {1, 2, 3, 9, 10, 11}) {
        const DmreadRun run = RunDmread({dir.Write(QStringLiteral("kind%1.tga").arg(type), TgaOfKind(symbol, type))});
        EXPECT_EQ(run.exitCode, 0) << "type " << type << ": " << run.err.toStdString();
        EXPECT_EQ(run.out, "Targa\n") << "type " << type;
    }
    // Cut short, a run-length encoded file is refused rather than padded.
    const QByteArray rle = TgaOfKind(symbol, 10);
    const DmreadRun cut = RunDmread({dir.Write("cut.tga", rle.left(rle.size() / 2))});
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_TRUE(cut.err.contains("truncated TGA file")) << cut.err.toStdString();
}

// A failed read describes its own picture only: the records of a batch are
// the same on one thread and on two.
TEST(DmreadHostileInput, RecordsDoNotDependOnTheThreads)
{
    TempDir dir;
    const QByteArray hello = ReadAll(kHello);
    QImage noise(200, 150, QImage::Format_Grayscale8);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.scanLine(y)[x] = static_cast<uchar>((x / 6 + y / 6) % 2 ? 30 : 220);
    for (int i = 0; i < 6; ++i) {
        dir.Write(QStringLiteral("%1a.png").arg(i), hello);
        dir.Write(QStringLiteral("%1b.png").arg(i), Encoded(noise, "PNG"));
        dir.Write(QStringLiteral("%1c.png").arg(i), BlankPng(90, 70));
    }
    const auto records = [&](const char* jobs) {
        std::vector<nlohmann::json> out;
        const QByteArray lines = RunDmread({"--json", "-j", jobs, dir.Path("")}).out;
        for (const QByteArray& line : lines.split('\n')) {
            if (line.isEmpty())
                continue;
            nlohmann::json j = nlohmann::json::parse(line.toStdString());
            j.erase("read_time");
            out.push_back(j);
        }
        return out;
    };
    const std::vector<nlohmann::json> one = records("1");
    ASSERT_EQ(one.size(), 18u);
    EXPECT_EQ(one, records("2"));
    for (const nlohmann::json& j : one) {
        if (j["decoded"] == false) {
            EXPECT_TRUE(j["corners"].is_null()) << j.dump();
        }
    }
}

// Usage that could not do what was asked is an error; options that do
// nothing without another are named in a warning.
TEST(DmreadHostileInput, OptionsThatDoNothingAreNamed)
{
    const DmreadRun emptyCsv = RunDmread({"--csv", "", kHello});
    EXPECT_EQ(emptyCsv.exitCode, 2);
    EXPECT_TRUE(emptyCsv.err.contains("--csv: an empty file name")) << emptyCsv.err.toStdString();

    const DmreadRun unverified = RunDmread({"--accept-unverified", kHello});
    EXPECT_EQ(unverified.exitCode, 0);
    EXPECT_TRUE(unverified.err.contains("--accept-unverified has no effect without --no-ecc"));
    const DmreadRun fallback = RunDmread({"--no-fallback", "--effort", "0", kHello});
    EXPECT_EQ(fallback.exitCode, 0);
    EXPECT_TRUE(fallback.err.contains("--no-fallback has no effect without --try-harder"));
    EXPECT_FALSE(RunDmread({"--no-ecc", "--accept-unverified", kHello}).err.contains("no effect"));
}
