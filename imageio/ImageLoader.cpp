#include "ImageLoader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "PaletteGrey.h"

namespace dorvane {

namespace {

// What a PNG or BMP header says about the picture; zeros when unknown.
struct Header {
    long long width = 0;
    long long height = 0;
    int bitsPerPixel = 0;
};

// Qt decodes 4-bit palettes into 8-bit indices and 24-bit colour into 32-bit
// words, so the file header tells the depth the file really has. Its size also
// lets a lying header be refused before any decoder sees it.
Header ReadHeader(const QByteArray& head)
{
    const auto byte = [&](int at) { return static_cast<unsigned char>(head[at]); };
    static const char kPng[] = "\x89PNG\r\n\x1a\n";
    if (head.size() >= 26 && std::memcmp(head.constData(), kPng, 8) == 0
        && std::memcmp(head.constData() + 12, "IHDR", 4) == 0) {
        const auto be32 = [&](int at) {
            return static_cast<long long>(byte(at)) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        };
        const int colourType = byte(25);
        const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
        return {be32(16), be32(20), byte(24) * channels};
    }
    // BMP: "BM", then the info header; the old 12-byte core header has 16-bit sizes.
    if (head.size() >= 30 && head[0] == 'B' && head[1] == 'M') {
        const auto le16 = [&](int at) { return byte(at) | byte(at + 1) << 8; };
        const auto le32 = [&](int at) {
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(le16(at))
                                             | static_cast<std::uint32_t>(le16(at + 2)) << 16);
        };
        if (le16(14) == 12)
            return {le16(18), le16(20), le16(24)};
        // A negative height marks rows stored top-down.
        return {std::llabs(static_cast<long long>(le32(18))), std::llabs(static_cast<long long>(le32(22))), le16(28)};
    }
    return {};
}

std::uint32_t Crc32(const char* data, qsizetype size, std::uint32_t crc = 0xFFFFFFFFu)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (crc >> 8);
    return crc;
}

// Walks a PNG's chunks up to IEND, checking lengths and checksums. A cut or
// damaged file is refused here with a precise reason, before the decoder
// (which would print its own complaints) sees it. Answers an empty string
// when the file is whole.
QString PngDamage(const QByteArray& bytes)
{
    qsizetype at = 8;
    while (at + 12 <= bytes.size()) {
        const auto byte = [&](qsizetype i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
        const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        if (length > static_cast<std::uint64_t>(bytes.size() - at - 12))
            return QStringLiteral("truncated PNG file");
        const QByteArray type = bytes.mid(at + 4, 4);
        const qsizetype end = at + 8 + static_cast<qsizetype>(length);
        const std::uint32_t stored = byte(end) << 24 | byte(end + 1) << 16 | byte(end + 2) << 8 | byte(end + 3);
        if ((Crc32(bytes.constData() + at + 4, static_cast<qsizetype>(length) + 4) ^ 0xFFFFFFFFu) != stored)
            return QStringLiteral("damaged PNG file (bad checksum in its %1 chunk)").arg(QString::fromLatin1(type));
        if (type == "IEND")
            return {};
        at = end + 4;
    }
    return QStringLiteral("truncated PNG file");
}

QString TooLarge(long long width, long long height)
{
    return QStringLiteral("image too large: %1 x %2 pixels").arg(width).arg(height);
}

int Fail(DibImage& image, QString* reason, const QString& why, int code = kLoadFailed)
{
    image.Clear();
    if (reason)
        *reason = why;
    return code;
}

void CopyColourTable(const QImage& source, DibImage& image)
{
    const QList<QRgb> table = source.colorTable();
    for (int i = 0; i < table.size() && i < static_cast<int>(image.colourTable.size()); ++i)
        image.colourTable[i] = {static_cast<std::uint8_t>(qBlue(table[i])),
                                static_cast<std::uint8_t>(qGreen(table[i])),
                                static_cast<std::uint8_t>(qRed(table[i])), 0};
}

// Chooses the stored depth for a decoded picture (see the table in the header).
int StoredDepth(const QImage& decoded, int headerBits)
{
    if (decoded.hasAlphaChannel())
        return 32;
    switch (decoded.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Indexed8:
        return headerBits == 4 ? 4 : 8;
    case QImage::Format_Grayscale8:
        return 8;
    case QImage::Format_RGB555:
        return 16;
    case QImage::Format_RGB888:
        return 24;
    case QImage::Format_RGB32:
        return headerBits == 32 ? 32 : 24;
    default:
        return 32;
    }
}

void StorePixels(const QImage& decoded, DibImage& image)
{
    const int w = image.width;
    switch (image.bitsPerPixel) {
    case 1: {
        const QImage mono = decoded.format() == QImage::Format_Mono ? decoded
                                                                    : decoded.convertToFormat(QImage::Format_Mono);
        CopyColourTable(mono, image);
        // The bits after the last pixel of a row are cleared: decoders leave them undefined.
        const std::uint8_t lastByteMask = static_cast<std::uint8_t>(0xFF00u >> (w % 8 ? w % 8 : 8));
        for (int y = 0; y < image.height; ++y) {
            std::memcpy(image.Row(y), mono.constScanLine(y), static_cast<size_t>((w + 7) / 8));
            image.Row(y)[(w - 1) / 8] &= lastByteMask;
        }
        return;
    }
    case 4:
        CopyColourTable(decoded, image);
        for (int y = 0; y < image.height; ++y) {
            const uchar* src = decoded.constScanLine(y);
            std::uint8_t* dst = image.Row(y);
            for (int x = 0; x < w; ++x)
                dst[x / 2] |= static_cast<std::uint8_t>((src[x] & 0x0F) << (x % 2 ? 0 : 4));
        }
        return;
    case 8:
        if (decoded.format() == QImage::Format_Grayscale8) {
            for (int i = 0; i < 256; ++i)
                image.colourTable[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                        static_cast<std::uint8_t>(i), 0};
        } else {
            CopyColourTable(decoded, image);
        }
        for (int y = 0; y < image.height; ++y)
            std::memcpy(image.Row(y), decoded.constScanLine(y), static_cast<size_t>(w));
        return;
    case 16:
        for (int y = 0; y < image.height; ++y)
            std::memcpy(image.Row(y), decoded.constScanLine(y), static_cast<size_t>(w) * 2);
        return;
    case 24: {
        // QImage's RGB888 is red, green, blue in memory; the stored order is blue, green, red.
        const QImage rgb = decoded.format() == QImage::Format_RGB888 ? decoded
                                                                     : decoded.convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < image.height; ++y) {
            const uchar* src = rgb.constScanLine(y);
            std::uint8_t* dst = image.Row(y);
            for (int x = 0; x < w; ++x) {
                dst[3 * x] = src[3 * x + 2];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x];
            }
        }
        return;
    }
    default: {
        // 32 bits: QImage's (A)RGB32 words are blue, green, red, alpha in memory on
        // a little-endian machine; build them byte by byte so the order never depends on it.
        image.hasAlpha = decoded.hasAlphaChannel();
        const QImage argb = decoded.convertToFormat(image.hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        for (int y = 0; y < image.height; ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            std::uint8_t* dst = image.Row(y);
            for (int x = 0; x < w; ++x) {
                dst[4 * x] = static_cast<std::uint8_t>(qBlue(src[x]));
                dst[4 * x + 1] = static_cast<std::uint8_t>(qGreen(src[x]));
                dst[4 * x + 2] = static_cast<std::uint8_t>(qRed(src[x]));
                dst[4 * x + 3] = static_cast<std::uint8_t>(image.hasAlpha ? qAlpha(src[x]) : 0);
            }
        }
        return;
    }
    }
}

constexpr qint64 kMaxFileBytes = qint64{1} << 30;

}  // namespace

namespace {

int LoadUnguarded(const QString& path, DibImage& image, QString* reason)
{
    image.Clear();
    const QFileInfo info(path);
    if (!info.exists())
        return Fail(image, reason, QStringLiteral("no such file"));
    if (info.isDir())
        return Fail(image, reason, QStringLiteral("is a directory"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(image, reason,
                    file.error() == QFileDevice::PermissionsError ? QStringLiteral("permission denied")
                                                                   : QStringLiteral("cannot open: ") + file.errorString());
    if (file.size() == 0)
        return Fail(image, reason, QStringLiteral("empty file"));

    if (file.size() > kMaxFileBytes)
        return Fail(image, reason, QStringLiteral("file too large: %1 bytes").arg(file.size()));

    const Header header = ReadHeader(file.peek(32));
    // A PNG side can be close to 2^32: dividing keeps the test from overflowing.
    if (header.height > 0 && header.width > kMaxImagePixels / header.height)
        return Fail(image, reason, TooLarge(header.width, header.height));

    // The whole file is decoded from memory: its PNG chunks can be checked first.
    QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return Fail(image, reason, QStringLiteral("cannot read: ") + file.errorString());
    file.close();
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        if (const QString damage = PngDamage(bytes); !damage.isEmpty())
            return Fail(image, reason, damage);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return Fail(image, reason, QStringLiteral("not an image file"));
    const QSize size = reader.size();
    if (size.isValid() && static_cast<long long>(size.width()) * size.height() > kMaxImagePixels)
        return Fail(image, reason, TooLarge(size.width(), size.height()));

    // Qt refuses to allocate more than this for one picture. When the reader
    // told the size, the check above has refused big pictures already and the
    // limit only has to leave room for wide pixels (up to 8 bytes). Some
    // readers (MNG) learn the size only while decoding: for them the limit is
    // what the largest accepted picture needs at 32 bits, so a bigger one is
    // refused before its pixels are taken.
    constexpr int kMegabyte = 1024 * 1024;
    QImageReader::setAllocationLimit(size.isValid() ? 1024 : static_cast<int>(kMaxImagePixels * 4 / kMegabyte + 1));

    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull())
        return Fail(image, reason, QStringLiteral("cannot decode: ") + reader.errorString());
    if (static_cast<long long>(decoded.width()) * decoded.height() > kMaxImagePixels)
        return Fail(image, reason, TooLarge(decoded.width(), decoded.height()));

    if (!image.Create(decoded.width(), decoded.height(), StoredDepth(decoded, header.bitsPerPixel)))
        return Fail(image, reason, QStringLiteral("out of memory"), kLoadOutOfMemory);
    StorePixels(decoded, image);
    if (!PaletteToGrey(image))
        return Fail(image, reason, QStringLiteral("out of memory"), kLoadOutOfMemory);
    return kLoadOk;
}

}  // namespace

int LoadImageFile(const QString& path, DibImage& image, QString* reason)
{
    // Some of Qt's image readers reserve whatever length a file declares
    // (gigabytes from a few hundred bytes) and throw when it cannot be had;
    // a bad file must not end the program.
    try {
        return LoadUnguarded(path, image, reason);
    } catch (const std::bad_alloc&) {
        return Fail(image, reason, QStringLiteral("out of memory"), kLoadOutOfMemory);
    }
}

}  // namespace dorvane
