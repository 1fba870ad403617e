// Picture formats and texts: a cut file is never read as if it were whole,
// every format the reader lists is read, and JSON texts honour their ECI.
#include <gtest/gtest.h>

#include <QFile>

#include <nlohmann/json.hpp>

#include "cli/PictureFiles.h"
#include "cli/RunDmread.h"
#include "imageio/TempDir.h"

namespace {

QByteArray Cut(const QByteArray& file, double kept)
{
    return file.left(static_cast<qsizetype>(file.size() * kept));
}

}  // namespace

// A cut JPEG, BMP or GIF is refused as truncated, as a cut PNG is; the whole
// files read. Cuts at a half and near the end (only the last rows missing).
TEST(DmreadFormats, TruncatedFilesAreRefused)
{
    TempDir dir;
    const QImage symbol = SymbolPicture(AsciiCodewords("Truncated?"));
    struct Case {
        const char* name;
        QByteArray whole;
        const char* reason;
    };
    const Case cases[] = {
        {"s.png", Encoded(symbol, "PNG"), "truncated PNG file"},
        {"s.jpg", Encoded(symbol, "JPEG"), "truncated JPEG file"},
        {"s.bmp", Encoded(symbol, "BMP"), "truncated BMP file"},
        {"s.gif", PlainGif(symbol.width(), symbol.height()), "truncated GIF file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString whole = dir.Write(QStringLiteral("whole-") + c.name, c.whole);
        EXPECT_EQ(RunDmread({whole}).err.contains("truncated"), false);
        for (const double kept : {0.5, 0.97}) {
            const DmreadRun run = RunDmread({dir.Write(QStringLiteral("cut-") + c.name, Cut(c.whole, kept))});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.out.isEmpty());
            EXPECT_TRUE(run.err.contains(c.reason)) << kept << ": " << run.err.toStdString();
        }
    }
    EXPECT_EQ(RunDmread({dir.Path("whole-s.jpg")}).out, "Truncated?\n");
}

// TGA is among the listed formats, so a .tga file is read, with or without
// the footer of the format's second version.
TEST(DmreadFormats, TgaFilesAreRead)
{
    TempDir dir;
    const QByteArray tga = Tga(SymbolPicture(AsciiCodewords("Targa")));
    const QByteArray footer = QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.\0", 18);
    for (const QByteArray& file : {tga, tga + footer}) {
        const DmreadRun run = RunDmread({dir.Write("s.tga", file)});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, "Targa\n");
    }
}

// --json's text is the message in its character set: ECI 26 is UTF-8, ECI 7
// is ISO 8859-5, a switch mid-text changes the set; the symbology identifier
// and the designators stay out of the text but in text_base64.
TEST(DmreadFormats, JsonTextHonoursEci)
{
    TempDir dir;
    struct Case {
        std::vector<std::uint8_t> data;
        std::string text;
        std::string identifier;
    };
    const auto concat = [](std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {concat({241, 27}, AsciiCodewords("Gr\xC3\xBC\xC3\x9F" "e \\ \xE2\x82\xAC")), "Grüße \\ €", "]d4"},
        {concat({241, 8}, AsciiCodewords("\xB4\xD0\xE0")), "Дар", "]d4"},
        {concat(concat(AsciiCodewords("K\xF6ln "), {241, 27}), AsciiCodewords("\xE2\x82\xAC")), "Köln €", "]d4"},
        {AsciiCodewords("caf\xE9"), "café", "]d1"},
        {concat({232}, AsciiCodewords("0112345")), "0112345", "]d2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DmreadRun run = RunDmread({"--json", dir.Write("eci.png", Encoded(SymbolPicture(c.data), "PNG"))});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const auto j = nlohmann::json::parse(run.out.toStdString());
        EXPECT_EQ(j["text"], c.text);
        const QByteArray raw = QByteArray::fromBase64(QByteArray::fromStdString(j["text_base64"].get<std::string>()));
        // Plain data ("]d1") carry no identifier in their bytes.
        if (std::string(c.identifier) != "]d1") {
            EXPECT_TRUE(raw.startsWith(QByteArray::fromStdString(c.identifier))) << raw.toStdString();
        }
        EXPECT_EQ(j["symbology_identifier"], c.identifier);
    }
}

// --no-ecc: the Reed-Solomon decoder runs all the same; a read whose
// codewords check without a correction is verified, any other is printed but
// marked unverified everywhere, with what was checked, and fails the run
// unless --accept-unverified; an empty text is never a read.
TEST(DmreadFormats, ReadsWithoutErrorCorrectionSayWhatWasChecked)
{
    TempDir dir;
    const QString hello = QStringLiteral(DORVANE_SOURCE_DIR "/examples/hello.png");
    const auto clean = nlohmann::json::parse(RunDmread({"--json", "--no-ecc", hello}).out.toStdString());
    EXPECT_EQ(clean["verified"], true);
    EXPECT_EQ(clean["checked"], "error correction: the codewords check without a correction");
    EXPECT_EQ(RunDmread({"--no-ecc", hello}).exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(RunDmread({"--json", hello}).out.toStdString())["checked"], "error correction");

    const QString damaged = dir.Write("damaged.png", Encoded(SymbolPicture(AsciiCodewords("Two wrong codewords"), 2), "PNG"));
    const auto corrected = nlohmann::json::parse(RunDmread({"--json", damaged}).out.toStdString());
    EXPECT_EQ(corrected["verified"], true);
    EXPECT_EQ(corrected["error_count"], 2);
    const DmreadRun plain = RunDmread({"--no-ecc", damaged});
    EXPECT_EQ(plain.exitCode, 1);
    EXPECT_EQ(plain.out, "Two wrong codewords\n");
    EXPECT_TRUE(plain.err.contains("the text is unverified: checked none: read without error correction; 2 codewords "
                                   "were corrected without the safety margin"))
        << plain.err.toStdString();
    EXPECT_EQ(RunDmread({"--no-ecc", "--accept-unverified", damaged}).exitCode, 0);
    const auto j = nlohmann::json::parse(RunDmread({"--json", "--no-ecc", damaged}).out.toStdString());
    EXPECT_EQ(j["decoded"], true);
    EXPECT_EQ(j["verified"], false);
    EXPECT_EQ(j["error_count"], 2);
    const QString csv = dir.Path("r.csv");
    EXPECT_EQ(RunDmread({"--no-ecc", "--csv", csv, damaged}).exitCode, 1);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().endsWith("Contrast , 20,Error correction , off,\r\n"));

    // A symbol of pads only: the reader reports its data decoded, with no text.
    const QString empty = dir.Write("empty.png", Encoded(SymbolPicture({129}), "PNG"));
    for (const QStringList& extra : {QStringList{}, QStringList{"--no-ecc", "--accept-unverified"}}) {
        const DmreadRun run = RunDmread(extra + QStringList{empty});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains("no symbol read (the symbol gave no text)")) << run.err.toStdString();
    }
}
