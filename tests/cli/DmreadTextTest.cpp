// What dmread prints for symbols encoded by zint: the text as UTF-8 in every
// character set a symbol may announce, control characters made visible, the
// exact bytes with --raw; and palette pictures read by their colours, not by
// the numbers of their colour table's entries.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <nlohmann/json.hpp>

#include "cli/RunDmread.h"
#include "imageio/TempDir.h"
#include "support/ZintEncoder.h"

namespace {

constexpr int kModule = 6;   // pixels per module
constexpr int kQuiet = 3;    // modules of quiet zone on each side

// The symbol drawn with palette indices: light and dark modules take the
// given entries of the table.
QImage IndexedSymbol(const dmtest::ModuleMatrix& m, const QList<QRgb>& table, int light, int dark)
{
    QImage image((m.columns + 2 * kQuiet) * kModule, (m.rows + 2 * kQuiet) * kModule, QImage::Format_Indexed8);
    image.setColorTable(table);
    image.fill(light);
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.columns; ++c)
            if (m.At(r, c))
                for (int y = 0; y < kModule; ++y)
                    for (int x = 0; x < kModule; ++x)
                        image.setPixel((c + kQuiet) * kModule + x, (r + kQuiet) * kModule + y, dark);
    return image;
}

QImage GreySymbol(const dmtest::ModuleMatrix& m)
{
    QList<QRgb> ramp;
    for (int i = 0; i < 256; ++i)
        ramp << qRgb(i, i, i);
    return IndexedSymbol(m, ramp, 255, 0).convertToFormat(QImage::Format_Grayscale8);
}

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

// A GIF of an 8-bit indexed picture (Qt reads GIF but does not write it).
// The LZW stream sends every pixel as its own code and a clear code before
// the table would outgrow the starting code width, which every decoder reads.
QByteArray Gif(const QImage& image)
{
    int tableBits = 1;
    while ((1 << tableBits) < image.colorCount())
        ++tableBits;
    const int minCodeSize = std::max(2, tableBits);
    const int clear = 1 << minCodeSize;
    const int width = minCodeSize + 1;
    const int literalsPerClear = (1 << width) - clear - 2;

    QByteArray codes;
    unsigned bits = 0;
    int bitCount = 0;
    auto put = [&](int code) {
        bits |= static_cast<unsigned>(code) << bitCount;
        bitCount += width;
        while (bitCount >= 8) {
            codes += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            bitCount -= 8;
        }
    };
    int sinceClear = literalsPerClear;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (sinceClear == literalsPerClear) {
                put(clear);
                sinceClear = 0;
            }
            put(image.pixelIndex(x, y));
            ++sinceClear;
        }
    put(clear + 1);   // end of information
    if (bitCount > 0)
        codes += static_cast<char>(bits & 0xFF);

    QByteArray gif("GIF89a");
    auto le16 = [&](int v) { gif += static_cast<char>(v & 0xFF); gif += static_cast<char>(v >> 8 & 0xFF); };
    le16(image.width());
    le16(image.height());
    gif += static_cast<char>(0x80 | (tableBits - 1) << 4 | (tableBits - 1));
    gif += '\0';
    gif += '\0';
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QRgb c = i < image.colorCount() ? image.color(i) : qRgb(0, 0, 0);
        gif += static_cast<char>(qRed(c));
        gif += static_cast<char>(qGreen(c));
        gif += static_cast<char>(qBlue(c));
    }
    gif += ',';
    le16(0);
    le16(0);
    le16(image.width());
    le16(image.height());
    gif += '\0';
    gif += static_cast<char>(minCodeSize);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif += static_cast<char>(block.size());
        gif += block;
    }
    gif += '\0';
    gif += ';';
    return gif;
}

}  // namespace

// Each decoded text printed as UTF-8: ISO 8859-1 without ECI, the ECI's own
// character set otherwise; backslashes of the data survive the ECI escapes.
// The separators of GS1 and macro messages show as control pictures.
TEST(DmreadText, PrintsEveryCharacterSetAsUtf8)
{
    struct Case {
        const char* name;
        std::string data;        // the bytes zint encodes
        dmtest::ZintOptions options;
        std::string printed;     // UTF-8
    };
    const Case cases[] = {
        {"latin1", "Gr\xFC\xDF" "e aus K\xF6ln", {}, "Grüße aus Köln"},
        {"latin1 backslash", "C:\\Temp\\\xE9t\xE9", {}, "C:\\Temp\\été"},
        {"utf8 eci 26", "Grüße \\ 東京", {.eci = 26}, "Grüße \\ 東京"},
        // ソ and 表 end in 0x5C, the backslash byte, in Shift JIS.
        {"shift jis eci 20", "\x83\x65\x83\x58\x83\x67 \x83\x5C\x95\x5C", {.eci = 20}, "テスト ソ表"},
        {"windows-1251 eci 22", "\xCF\xE0\xF0\xE8\xE6", {.eci = 22}, "Париж"},
        {"gs1", "[01]09501101530003[10]ABC[21]123", {.gs1 = true},
         "]d2010950110153000310ABC\u241D21123"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.Write(QString::fromLatin1(c.name) + ".png", Png(GreySymbol(dmtest::ZintEncode(c.data, c.options))));
        const DmreadRun run = RunDmread({path});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out.toStdString(), c.printed + "\n");
    }
}

// A macro 05 message: header and trailer separators visible, one line per
// image; --raw hands the very bytes the engine decoded, and --json both.
TEST(DmreadText, ControlCharactersShowAndRawKeepsTheBytes)
{
    TempDir dir;
    const std::string message = "[)>\x1E" "05\x1D" "A1\nB2\x1E\x04";
    const QString path = dir.Write("macro.png", Png(GreySymbol(dmtest::ZintEncode(message))));
    const DmreadRun plain = RunDmread({path});
    EXPECT_EQ(plain.out.toStdString(), "[)>\u241E05\u241DA1\u240AB2\u241E\u2404\n");
    const DmreadRun raw = RunDmread({"--raw", path});
    EXPECT_EQ(raw.out.toStdString(), message);
    const auto j = nlohmann::json::parse(RunDmread({"--json", path}).out.toStdString());
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(j["text_base64"].get<std::string>())).toStdString(),
              message);
    EXPECT_EQ(j["text"].get<std::string>(), message);
}

// --raw under ECI: the engine's own bytes, identifier, escapes and all.
TEST(DmreadText, RawIsByteExactUnderEci)
{
    TempDir dir;
    const std::string data = "\xBF\\\xD0";   // ISO 8859-5: П, backslash, а
    const QString path = dir.Write("eci.png", Png(GreySymbol(dmtest::ZintEncode(data, {.eci = 7}))));
    EXPECT_EQ(RunDmread({"--raw", path}).out.toStdString(), "]d4\\000007\xBF\\\\\xD0");
    EXPECT_EQ(RunDmread({path}).out.toStdString(), "П\\а\n");
}

// A palette picture is read by the colours of its table: index 0 light
// yellow and 1 dark blue (the stored numbers would make the dark modules the
// lighter ones), a table with the two colours in the middle, and a grey table
// in falling order. PNG and GIF alike.
TEST(DmreadText, PalettePicturesReadByTheirColours)
{
    QList<QRgb> falling;
    for (int i = 0; i < 256; ++i)
        falling << qRgb(255 - i, 255 - i, 255 - i);
    struct Case {
        const char* name;
        QList<QRgb> table;
        int light;
        int dark;
    };
    const Case cases[] = {
        {"yellow-blue", {qRgb(255, 255, 160), qRgb(0, 0, 139)}, 0, 1},
        {"middle", {qRgb(128, 0, 128), qRgb(20, 30, 90), qRgb(250, 250, 240), qRgb(0, 200, 0)}, 2, 1},
        {"falling-grey", falling, 10, 250},
    };
    const std::string text = "Palette 0123456789";
    const dmtest::ModuleMatrix symbol = dmtest::ZintEncode(text);
    TempDir dir;
    for (const Case& c : cases) {
        const QImage image = IndexedSymbol(symbol, c.table, c.light, c.dark);
        for (const auto& [suffix, bytes] : {std::pair{".png", Png(image)}, std::pair{".gif", Gif(image)}}) {
            SCOPED_TRACE(std::string(c.name) + suffix);
            const QString path = dir.Write(QString::fromLatin1(c.name) + suffix, bytes);
            ASSERT_FALSE(QImage(path).isNull());
            ASSERT_EQ(QImage(path).pixelColor(0, 0), QColor(c.table[c.light]));
            const DmreadRun run = RunDmread({path});
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_EQ(run.out.toStdString(), text + "\n");
        }
    }
}
