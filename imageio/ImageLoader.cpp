#include "ImageLoader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "FileIntegrity.h"
#include "PaletteGrey.h"
#include "TgaDecoder.h"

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

QString TooLarge(long long width, long long height, long long limit)
{
    const QString what = QStringLiteral("image too large: %1 x %2 pixels").arg(width).arg(height);
    return limit < kMaxImagePixels ? what + QStringLiteral(", more than the limit of %1").arg(limit) : what;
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

// Real progressive JPEG files have about ten scans; the format allows any number.
constexpr int kMaxJpegScans = 100;

int Decode(QByteArray bytes, DibImage& image, QString* reason, const LoadLimits& limits)
{
    image.Clear();
    if (bytes.isEmpty())
        return Fail(image, reason, QStringLiteral("empty file"));
    if (bytes.size() > kMaxFileBytes)
        return Fail(image, reason, QStringLiteral("file too large: %1 bytes").arg(bytes.size()));
    const long long maxPixels = std::clamp<long long>(limits.maxPixels, 1, kMaxImagePixels);

    const Header header = ReadHeader(bytes.left(32));
    // A PNG side can be close to 2^32: dividing keeps the test from overflowing.
    if (header.height > 0 && header.width > maxPixels / header.height)
        return Fail(image, reason, TooLarge(header.width, header.height, maxPixels));
    // A cut or damaged file is refused here with a precise reason, before the
    // decoder (which would print its own complaints, or invent what is missing) sees it.
    if (const QString damage = FileDamage(bytes); !damage.isEmpty())
        return Fail(image, reason, damage);

    // A .tga file is read as TGA when it is one: its header alone could pass
    // for another format's (an icon's). The format has no signature, so only
    // the suffix says so.
    if (limits.formatHint == "tga" && LooksLikeTga(bytes)) {
        if (limits.admit) {
            if (QString refusal = limits.admit(std::min(maxPixels, TgaPixels(bytes))); !refusal.isEmpty())
                return Fail(image, reason, refusal);
        }
        if (QString why = DecodeTga(bytes, maxPixels, image); !why.isEmpty())
            return Fail(image, reason, why, why == QStringLiteral("out of memory") ? kLoadOutOfMemory : kLoadFailed);
        return kLoadOk;
    }
    // A progressive JPEG decodes the whole picture once for each scan: a file
    // of a great many scans would take minutes to decode whatever the time limit.
    if (const int scans = JpegScanCount(bytes); scans > kMaxJpegScans)
        return Fail(image, reason, QStringLiteral("JPEG file of %1 scans: more than the %2 a picture is decoded with")
                                       .arg(scans).arg(kMaxJpegScans));
    const QByteArray format;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return Fail(image, reason, QStringLiteral("not an image file"));
    const QSize size = reader.size();
    if (size.isValid() && static_cast<long long>(size.width()) * size.height() > maxPixels)
        return Fail(image, reason, TooLarge(size.width(), size.height(), maxPixels));

    // Qt refuses to allocate more than this for one picture. When the reader
    // told the size, the check above has refused big pictures already and the
    // limit only has to leave room for wide pixels (up to 8 bytes). Some
    // readers (MNG) learn the size only while decoding: for them the limit is
    // what the largest accepted picture needs at 32 bits, so a bigger one is
    // refused before its pixels are taken.
    constexpr int kMegabyte = 1024 * 1024;
    QImageReader::setAllocationLimit(size.isValid() ? 1024 : static_cast<int>(maxPixels * 4 / kMegabyte + 1));
    // The pixels are about to be taken: the caller may make this wait for memory, or refuse it.
    const long long claimed = size.isValid() ? static_cast<long long>(size.width()) * size.height() : maxPixels;
    if (limits.admit) {
        if (QString refusal = limits.admit(claimed); !refusal.isEmpty())
            return Fail(image, reason, refusal);
    }

    const auto timedOut = [&] { return limits.deadline && std::chrono::steady_clock::now() >= *limits.deadline; };
    if (timedOut())
        return Fail(image, reason, QString::fromLatin1(kLoadTimedOut));
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull())
        return Fail(image, reason, QStringLiteral("cannot decode: ") + reader.errorString());
    if (static_cast<long long>(decoded.width()) * decoded.height() > maxPixels)
        return Fail(image, reason, TooLarge(decoded.width(), decoded.height(), maxPixels));
    // A reader that delivers fewer rows or columns than the file announced stopped early.
    if (size.isValid() && decoded.size() != size)
        return Fail(image, reason, QStringLiteral("truncated file: %1 x %2 pixels announced, %3 x %4 decoded")
                                       .arg(size.width()).arg(size.height()).arg(decoded.width()).arg(decoded.height()));

    if (timedOut())
        return Fail(image, reason, QString::fromLatin1(kLoadTimedOut));
    if (!image.Create(decoded.width(), decoded.height(), StoredDepth(decoded, header.bitsPerPixel)))
        return Fail(image, reason, QStringLiteral("out of memory"), kLoadOutOfMemory);
    StorePixels(decoded, image);
    if (!PaletteToGrey(image))
        return Fail(image, reason, QStringLiteral("out of memory"), kLoadOutOfMemory);
    return kLoadOk;
}

// Some of Qt's image readers reserve whatever length a file declares
// (gigabytes from a few hundred bytes) and throw when it cannot be had; a bad
// file must not end the program.
template <typename Load>
int Guarded(DibImage& image, QString* reason, Load load)
{
    try {
        return load();
    } catch (const std::bad_alloc&) {
        return Fail(image, reason, QStringLiteral("out of memory"), kLoadOutOfMemory);
    }
}

QString SystemError(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("no such file");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission denied");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Reads to the end of an open descriptor, refusing more than maxBytes.
int ReadToEnd(int fd, QByteArray& bytes, QString* reason, const QString& what, qint64 maxBytes)
{
    bytes.clear();
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (reason)
                *reason = QStringLiteral("cannot read %1: ").arg(what) + SystemError(errno);
            return kLoadFailed;
        }
        if (n == 0)
            return kLoadOk;
        if (bytes.size() + n > maxBytes) {
            if (reason)
                *reason = QStringLiteral("file too large: more than %1 bytes").arg(maxBytes);
            return kLoadFailed;
        }
        bytes.append(chunk, n);
    }
}

QString FileKindRefused(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("is a directory");
    if (S_ISFIFO(mode))
        return QStringLiteral("is a pipe, not a regular file (give - to read a picture from standard input)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("is a device, not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("is a socket, not a regular file");
    return QStringLiteral("not a regular file");
}

}  // namespace

long long MaxFileBytes(long long maxPixels)
{
    const long long pixels = std::clamp<long long>(maxPixels, 0, kMaxImagePixels);
    return std::min<long long>(pixels * 8 + (1 << 20), kMaxFileBytes);
}

int ReadFileBytes(const std::string& path, QByteArray& bytes, QString* reason, long long maxBytes)
{
    maxBytes = std::min<long long>(maxBytes, kMaxFileBytes);
    bytes.clear();
    const auto fail = [&](const QString& why) {
        if (reason)
            *reason = why;
        return kLoadFailed;
    };
    struct stat status{};
    if (stat(path.c_str(), &status) != 0)
        return fail(SystemError(errno));
    if (const QString refused = FileKindRefused(status.st_mode); !refused.isEmpty())
        return fail(refused);
    // Not blocking: should the file have been swapped for a pipe since the
    // check, opening it must not wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return fail(SystemError(errno));
    struct stat opened{};
    int result = kLoadFailed;
    if (fstat(fd, &opened) != 0)
        fail(SystemError(errno));
    else if (const QString refused = FileKindRefused(opened.st_mode); !refused.isEmpty())
        fail(refused);
    else if (opened.st_size > maxBytes)
        fail(QStringLiteral("file too large: %1 bytes, more than the %2 a picture of the pixel limit needs")
                 .arg(static_cast<qint64>(opened.st_size)).arg(maxBytes));
    else
        result = ReadToEnd(fd, bytes, reason, QStringLiteral("the file"), maxBytes);
    close(fd);
    if (result == kLoadOk && bytes.isEmpty())
        return fail(QStringLiteral("empty file"));
    return result;
}

int ReadStreamBytes(int fd, QByteArray& bytes, QString* reason, long long maxBytes)
{
    const int result =
        ReadToEnd(fd, bytes, reason, QStringLiteral("standard input"), std::min<long long>(maxBytes, kMaxFileBytes));
    if (result == kLoadOk && bytes.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("standard input is empty");
        return kLoadFailed;
    }
    return result;
}

int LoadImageData(QByteArray bytes, DibImage& image, QString* reason, const LoadLimits& limits)
{
    return Guarded(image, reason, [&] { return Decode(std::move(bytes), image, reason, limits); });
}

int LoadImageFile(const QString& path, DibImage& image, QString* reason)
{
    image.Clear();
    QByteArray bytes;
    if (const int result = ReadFileBytes(QFile::encodeName(path).toStdString(), bytes, reason); result != kLoadOk)
        return result;
    LoadLimits limits;
    limits.formatHint = QFileInfo(path).suffix().toLower().toLatin1();
    return LoadImageData(std::move(bytes), image, reason, limits);
}

}  // namespace dorvane
