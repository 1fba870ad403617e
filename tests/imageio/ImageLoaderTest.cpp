#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "CDib.h"
#include "DibImage.h"
#include "ImageLoader.h"
#include "imageio/TempDir.h"

using dorvane::DibImage;
using dorvane::LoadImageFile;

namespace {

// The grey level the engine reads at the picture's column x, row y (row 0 at
// the top), through the buffer exactly as the loader attaches it.
int EngineGrey(const DibImage& image, int x, int rowFromTop)
{
    CDib dib;
    image.AttachTo(dib);
    // Attach leaves out the last column and the top row; the probes stay inside.
    return dib.ReadPixel(x, image.height - 1 - rowFromTop);
}

QByteArray Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

// A 4-bit BMP (Qt writes none): width 5, height 3, index (x + 3 * y) % 16 at
// column x, row y from the top; palette entry i is grey 17 * i.
QByteArray FourBitBmp()
{
    const int w = 5, h = 3, stride = 4, paletteSize = 16 * 4, offset = 14 + 40 + paletteSize;
    QByteArray b(offset + stride * h, '\0');
    auto put16 = [&](int at, int v) { b[at] = char(v & 0xFF); b[at + 1] = char(v >> 8 & 0xFF); };
    auto put32 = [&](int at, int v) { put16(at, v & 0xFFFF); put16(at + 2, v >> 16 & 0xFFFF); };
    b[0] = 'B'; b[1] = 'M';
    put32(2, b.size());
    put32(10, offset);
    put32(14, 40);
    put32(18, w);
    put32(22, h);                    // positive: rows stored bottom-up
    put16(26, 1);
    put16(28, 4);
    put32(46, 16);
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            b[54 + 4 * i + c] = char(17 * i);
    for (int y = 0; y < h; ++y) {
        const int stored = offset + (h - 1 - y) * stride;
        for (int x = 0; x < w; ++x)
            b[stored + x / 2] = char(b[stored + x / 2] | ((x + 3 * y) % 16) << (x % 2 ? 0 : 4));
    }
    return b;
}

}  // namespace

// Each file keeps its own depth, and the engine reads the stored indices or
// colour bytes: 1 bit gives 0/128, 4 bits index * 16, for grey-ramp tables.
// Any other colour table is read by its colours: the picture becomes 8-bit
// grey, the grey the engine reads from the same colour at 24 bits.
TEST(ImageLoader, KeepsTheFilesDepthAndHandsTheEngineItsPixels)
{
    TempDir dir;

    QImage mono(9, 4, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    mono.setPixel(8, 0, 1);          // last column, top row
    mono.setPixel(0, 3, 1);          // first column, bottom row

    QImage palette(6, 4, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb(i, 255 - i, i * 7 % 256);   // not grey: read by colour, not index
    palette.setColorTable(table);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            palette.setPixel(x, y, 40 * y + x);

    QImage grey(7, 3, QImage::Format_Grayscale8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            grey.scanLine(y)[x] = static_cast<uchar>(30 * y + x);

    QImage colour(641, 2, QImage::Format_RGB32);
    colour.fill(qRgb(0, 0, 0));
    colour.setPixel(1, 1, qRgb(31, 20, 10));     // blue 10, green 20, red 31

    QImage alpha(3, 3, QImage::Format_ARGB32);
    alpha.fill(qRgba(0, 0, 0, 0));
    alpha.setPixel(1, 1, qRgba(90, 60, 30, 128));

    struct Case {
        const char* name;
        QByteArray bytes;
        int depth;
        int width;
        int stride;
        int x, row, grey;     // one probe through the engine's view
        bool alpha;
    };
    const Case cases[] = {
        {"mono.png", Encode(mono, "PNG"), 1, 9, 4, 0, 3, 128, false},
        // Qt writes 1-bit BMPs with the palette and the bits inverted: white
        // comes first, so the picture turns grey and reads the right way round.
        {"mono.bmp", Encode(mono, "BMP"), 8, 9, 12, 0, 3, 255, false},
        {"four.bmp", FourBitBmp(), 4, 5, 4, 3, 1, ((3 + 3) % 16) * 16, false},
        // Index 42: red 42, green 213, blue 38; index 83: 83, 172, 69.
        {"palette.png", Encode(palette, "PNG"), 8, 6, 8, 2, 1, (42 + 213 + 38) / 3, false},
        {"palette.bmp", Encode(palette, "BMP"), 8, 6, 8, 3, 2, (83 + 172 + 69) / 3, false},
        {"grey.png", Encode(grey, "PNG"), 8, 7, 8, 4, 1, 34, false},
        {"colour.png", Encode(colour, "PNG"), 24, 641, 1924, 1, 1, (10 + 20 + 31) / 3, false},
        {"colour.bmp", Encode(colour, "BMP"), 24, 641, 1924, 1, 1, (10 + 20 + 31) / 3, false},
        {"alpha.png", Encode(alpha, "PNG"), 32, 3, 12, 1, 1, (30 + 60 + 90) / 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DibImage image;
        QString reason;
        ASSERT_EQ(LoadImageFile(dir.Write(c.name, c.bytes), image, &reason), dorvane::kLoadOk)
            << reason.toStdString();
        EXPECT_EQ(image.bitsPerPixel, c.depth);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.Stride(), c.stride);
        EXPECT_EQ(image.Pitch(), -c.stride);
        EXPECT_EQ(image.hasAlpha, c.alpha);
        EXPECT_EQ(image.pixels.size(), static_cast<size_t>(c.stride) * image.height);
        EXPECT_EQ(EngineGrey(image, c.x, c.row), c.grey);
    }
}

// The picture's top row is the last row in memory, and its bits are packed
// most significant first; the colour table keeps the file's colours (a grey
// ramp: other tables are read by their colours, above).
TEST(ImageLoader, StoresRowsBottomUpWithTheirColourTable)
{
    TempDir dir;
    QImage mono(9, 4, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    mono.setPixel(8, 0, 1);
    mono.setPixel(0, 3, 1);

    DibImage image;
    ASSERT_EQ(LoadImageFile(dir.Write("m.png", Encode(mono, "PNG")), image), dorvane::kLoadOk);
    ASSERT_EQ(image.bitsPerPixel, 1);
    const int stride = image.Stride();
    // Top row (last in memory): only column 8, bit 7 of its second byte.
    EXPECT_EQ(image.pixels[3 * stride + 0], 0x00);
    EXPECT_EQ(image.pixels[3 * stride + 1], 0x80);
    // Bottom row (first in memory): only column 0.
    EXPECT_EQ(image.pixels[0], 0x80);
    EXPECT_EQ(image.pixels[1], 0x00);
    ASSERT_EQ(image.colourTable.size(), 2u);
    EXPECT_EQ(image.colourTable[0], (DibImage::Colour{0, 0, 0, 0}));
    EXPECT_EQ(image.colourTable[1], (DibImage::Colour{255, 255, 255, 0}));
    EXPECT_EQ(image.TopRow(), image.pixels.data() + 3 * stride);

    CDib dib;
    image.AttachTo(dib);
    EXPECT_EQ(dib.GetWidth(), 9);
    EXPECT_EQ(dib.GetHeight(), 4);
    EXPECT_EQ(dib.GetBitsPerPixel(), 1);
    EXPECT_EQ(dib.ReadPixel(0, 0), 128) << "engine row 0 is the picture's bottom row";
}

TEST(ImageLoader, EmptyImageAttachesNothing)
{
    DibImage image;
    CDib dib;
    image.AttachTo(dib);
    EXPECT_EQ(dib.GetWidth(), 0);
    EXPECT_EQ(dib.ReadPixel(0, 0), -1);
    EXPECT_FALSE(image.Create(0, 5, 8));
    EXPECT_FALSE(image.Create(5, 5, 3));
    EXPECT_FALSE(image.Create(100000, 100000, 32)) << "the pitch would not fit an int";
    EXPECT_TRUE(image.IsEmpty());
}

// TGA files damaged anywhere (header, colour map, run-length packets) or cut
// short load whole and consistent or are refused with a reason: never a read
// beyond the file, never a picture other than the one promised.
TEST(ImageLoader, DamagedTgaFilesLoadOrAreRefused)
{
    // A 40 x 30 colour-mapped, run-length encoded picture of stripes.
    QByteArray tga(18, '\0');
    tga[1] = 1;
    tga[2] = 9;
    tga[5] = 16;     // 16 map entries of 24 bits
    tga[7] = 24;
    tga[12] = 40;
    tga[14] = 30;
    tga[16] = 8;
    for (int i = 0; i < 16; ++i)
        tga += QByteArray(3, char(i * 16));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; x += 10) {
            tga += char(0x80 | 9);
            tga += char((x / 10 + y) % 16);
        }
    dorvane::LoadLimits limits;
    limits.formatHint = "tga";
    dorvane::DibImage whole;
    QString reason;
    ASSERT_EQ(dorvane::LoadImageData(tga, whole, &reason, limits), dorvane::kLoadOk) << reason.toStdString();
    EXPECT_EQ(whole.width, 40);
    EXPECT_EQ(whole.height, 30);

    std::uint32_t seed = 12345;
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int k = 0; k < 3000; ++k) {
        QByteArray bytes = tga;
        const int changes = 1 + static_cast<int>(next() % 4);
        for (int c = 0; c < changes; ++c)
            bytes[static_cast<int>(next() % static_cast<std::uint32_t>(bytes.size()))] = char(next() >> 24);
        if (next() % 3 == 0)
            bytes.truncate(static_cast<int>(next() % static_cast<std::uint32_t>(bytes.size())));
        dorvane::DibImage image;
        QString why;
        const int result = dorvane::LoadImageData(bytes, image, &why, limits);
        if (result != dorvane::kLoadOk) {
            EXPECT_TRUE(image.IsEmpty()) << k;
            EXPECT_FALSE(why.isEmpty()) << k;
            continue;
        }
        EXPECT_EQ(image.pixels.size(), static_cast<size_t>(image.Stride()) * image.height) << k;
        EXPECT_LE(static_cast<long long>(image.width) * image.height, 65535LL * 65535LL) << k;
    }
}
