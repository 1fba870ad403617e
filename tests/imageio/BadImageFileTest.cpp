#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

#include "ImageLoader.h"
#include "imageio/TempDir.h"

using dorvane::DibImage;
using dorvane::LoadImageFile;

namespace {

std::uint32_t Crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

QByteArray BigEndian32(std::uint32_t v)
{
    return QByteArray(1, char(v >> 24)) + char(v >> 16 & 0xFF) + char(v >> 8 & 0xFF) + char(v & 0xFF);
}

// A well-formed PNG signature and header chunk claiming a huge grey picture,
// followed by nothing: a loader that trusts it would ask for 10 GB.
QByteArray HugePngHeader(std::uint32_t width = 100000, std::uint32_t height = 100000)
{
    QByteArray chunk = "IHDR" + BigEndian32(width) + BigEndian32(height);
    chunk += QByteArray("\x08\x00\x00\x00\x00", 5);     // 8-bit grey, no interlace
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + BigEndian32(13) + chunk + BigEndian32(Crc32(chunk));
}

// A BMP header claiming 100000 x 100000 pixels at 24 bits, with no pixels.
QByteArray HugeBmpHeader()
{
    QByteArray b(54, '\0');
    auto put32 = [&](int at, std::uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i) & 0xFF); };
    b[0] = 'B'; b[1] = 'M';
    put32(2, 54); put32(10, 54); put32(14, 40); put32(18, 100000); put32(22, 100000);
    b[26] = 1; b[28] = 24;
    return b;
}

QByteArray Chunk(const QByteArray& type, const QByteArray& data)
{
    return BigEndian32(static_cast<std::uint32_t>(data.size())) + type + data + BigEndian32(Crc32(type + data));
}

// An MNG stream whose picture header asks for 8,000,000 x 30 grey pixels: its
// reader learns the size only while decoding, not from QImageReader::size().
QByteArray HugeMngWithoutSize()
{
    const QByteArray header = BigEndian32(8000000) + BigEndian32(30) + QByteArray("\x08\x00\x00\x00\x00", 5);
    return QByteArray("\x8aMNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IEND", {});
}

long PeakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QByteArray SmallPng()
{
    QImage image(40, 40, QImage::Format_Grayscale8);
    image.fill(200);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray Jpeg()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(qRgb(20, 120, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// One byte of the compressed pixels changed: the IDAT chunk's checksum fails.
QByteArray Damaged(QByteArray png)
{
    const qsizetype idat = png.indexOf("IDAT");
    png[idat + 6] = char(png[idat + 6] ^ 0x55);
    return png;
}

}  // namespace

// Every bad file is refused with a negative code, an empty image and a reason
// that says what is wrong, without crashing or allocating for a lying header.
TEST(BadImageFile, IsRefusedWithAReason)
{
    TempDir dir;
    const QByteArray png = SmallPng();
    QDir(dir.Path("")).mkdir("folder.png");

    struct Case {
        QString path;
        const char* reasonStart;
    };
    const Case cases[] = {
        {dir.Path("missing.png"), "no such file"},
        {dir.Path("folder.png"), "is a directory"},
        {dir.Write("empty.png", {}), "empty file"},
        {dir.Write("text.png", "just some words, not a picture\n"), "not an image"},
        {dir.Write("truncated.png", png.left(png.size() / 2)), "truncated PNG file"},
        {dir.Write("no-end.png", png.left(png.size() - 12)), "truncated PNG file"},
        {dir.Write("damaged.png", Damaged(png)), "damaged PNG file (bad checksum in its IDAT chunk)"},
        {dir.Write("cut.jpg", Jpeg().left(Jpeg().size() / 3)), "truncated JPEG file"},
        {dir.Write("huge.png", HugePngHeader()), "image too large: 100000 x 100000"},
        // Sides near 2^32, whose product does not fit a signed 64-bit number.
        {dir.Write("overflow.png", HugePngHeader(0xF0000000u, 0xA8000000u)),
         "image too large: 4026531840 x 2818572288"},
        {dir.Write("huge.bmp", HugeBmpHeader()), "image too large: 100000 x 100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        DibImage image;
        image.Create(4, 4, 8);               // a previous picture must not survive a failed load
        QString reason;
        EXPECT_EQ(LoadImageFile(c.path, image, &reason), dorvane::kLoadFailed);
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_TRUE(image.pixels.empty());
        EXPECT_TRUE(reason.startsWith(QLatin1String(c.reasonStart))) << reason.toStdString();
    }
}

TEST(BadImageFile, UnreadableFileSaysPermissionDenied)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempDir dir;
    const QString path = dir.Write("locked.png", SmallPng());
    QFile::setPermissions(path, QFileDevice::Permissions());
    DibImage image;
    QString reason;
    EXPECT_EQ(LoadImageFile(path, image, &reason), dorvane::kLoadFailed);
    EXPECT_EQ(reason, QStringLiteral("permission denied"));
}

// A picture above the pixel limit must be refused before its pixels are
// allocated even when the file does not say its size up front: 240 million
// pixels would take close to a gigabyte for a file of a few dozen bytes.
TEST(BadImageFile, HugePictureOfUnannouncedSizeIsRefusedWithoutItsMemory)
{
    TempDir dir;
    const QString path = dir.Write("huge.mng", HugeMngWithoutSize());
    const long peakBefore = PeakResidentKilobytes();
    DibImage image;
    EXPECT_EQ(LoadImageFile(path, image), dorvane::kLoadFailed);
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_LT(PeakResidentKilobytes() - peakBefore, 256 * 1024);
}

// An icon file whose entry claims 4 GB: Qt's icon reader asks for that much
// before reading it. Where the memory cannot be had (a small machine, a
// limited address space) the allocation throws, and the loader must answer
// "out of memory" instead of letting the exception end the program. The
// address-space limit does not work under AddressSanitizer, which reserves
// terabytes up front.
#if !defined(__SANITIZE_ADDRESS__)
bool LoadsAsOutOfMemoryWithin1Gb(const QString& path)
{
    const rlim_t limit = rlim_t{1} << 30;
    const rlimit addressSpace{limit, limit};
    setrlimit(RLIMIT_AS, &addressSpace);
    DibImage image;
    return LoadImageFile(path, image) == dorvane::kLoadOutOfMemory && image.IsEmpty();
}

TEST(BadImageFile, FailedAllocationInAReaderIsReported)
{
    TempDir dir;
    const QString path = dir.Write("claims-4gb.icns", QByteArray::fromBase64(
        "aWNucwAAARdUT0MgAAAAEGljcDP3AAD/aWNwNAAAAP+JUE5HDQoaCgAAAA1JSERSAAAAEAAAABAIAAAAADqYoL0AAAAJcEhZ"
        "cwAAD2EAAA9hAag/p2kAAACpSURBVBiVhY8xCsJQEETfD+lsJGCj8InHEGNn7RnMGSSthZ1ob6ffWjyF6DEkEisVRNBKyFjE"
        "CGLhVrOPYXfGiO/x+AWd1TqiSTNLBoAPx7uXkcbD6mVjpvjA1gBuQTvPASkMbEvWps9zmklI4VySxL6PfQNXiIJLYflx7qzk"
        "l5sgzg/F0fGkvkfSadYuHDXvNgKSXjfgnePhWOKunQoYEWWfIo0d5m/bFyG6UNaJmDigAAAAAElFTkSuQmCC"));
    EXPECT_EXIT(std::exit(LoadsAsOutOfMemoryWithin1Gb(path) ? 0 : 1), ::testing::ExitedWithCode(0), "");
}
#endif
