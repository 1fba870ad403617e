#include "FileDamage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace dorvane {

namespace {

std::uint32_t Byte(std::string_view bytes, std::ptrdiff_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}

std::uint32_t Crc32(const char* data, std::ptrdiff_t size)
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
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::ptrdiff_t i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// PNG: every chunk's length must fit and its checksum must hold, up to IEND.
std::string PngDamage(std::string_view bytes)
{
    std::ptrdiff_t at = 8;
    while (at + 12 <= static_cast<std::ptrdiff_t>(bytes.size())) {
        const auto be32 = [&](std::ptrdiff_t i) {
            return Byte(bytes, i) << 24 | Byte(bytes, i + 1) << 16 | Byte(bytes, i + 2) << 8 | Byte(bytes, i + 3);
        };
        const std::uint32_t length = be32(at);
        if (length > static_cast<std::uint64_t>(static_cast<std::ptrdiff_t>(bytes.size()) - at - 12))
            return std::string("truncated PNG file");
        const std::string_view type = bytes.substr(static_cast<size_t>(at) + 4, 4);
        const std::ptrdiff_t end = at + 8 + static_cast<std::ptrdiff_t>(length);
        if (Crc32(bytes.data() + at + 4, static_cast<std::ptrdiff_t>(length) + 4) != be32(end))
            return "damaged PNG file (bad checksum in its " + std::string(type) + " chunk)";
        if (type == "IEND")
            return {};
        at = end + 4;
    }
    return std::string("truncated PNG file");
}

// JPEG: marker segments are skipped by their lengths; after a start of scan
// the entropy-coded bytes run to the next marker (a 0xFF not followed by a
// stuffed zero or a restart marker). The file is whole when the walk reaches
// the end-of-image marker. A file that does not follow the layout is left to
// the decoder to judge. scans counts the start-of-scan markers passed.
std::string JpegWalk(std::string_view bytes, int& scans)
{
    scans = 0;
    const std::string truncated("truncated JPEG file");
    const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(bytes.size());
    std::ptrdiff_t at = 2;
    for (;;) {
        if (at >= size)
            return truncated;
        if (Byte(bytes, at) != 0xFF)
            return {};
        while (at + 1 < size && Byte(bytes, at + 1) == 0xFF)    // fill bytes before a marker
            ++at;
        if (at + 1 >= size)
            return truncated;
        const std::uint32_t marker = Byte(bytes, at + 1);
        if (marker == 0xD9)
            return {};
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {   // markers without a length
            at += 2;
            continue;
        }
        if (at + 4 > size)
            return truncated;
        const std::ptrdiff_t length = static_cast<std::ptrdiff_t>(Byte(bytes, at + 2) << 8 | Byte(bytes, at + 3));
        if (length < 2)
            return {};
        if (at + 2 + length > size)
            return truncated;
        at += 2 + length;
        if (marker != 0xDA)
            continue;
        ++scans;
        // Entropy-coded data up to the next real marker.
        for (;; ++at) {
            if (at + 1 >= size)
                return truncated;
            if (Byte(bytes, at) != 0xFF)
                continue;
            const std::uint32_t next = Byte(bytes, at + 1);
            if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7))
                break;
        }
    }
}

std::string JpegDamage(std::string_view bytes)
{
    int scans = 0;
    return JpegWalk(bytes, scans);
}

// GIF: the header, the global colour table, then extension blocks up to the
// first picture, whose sub-blocks must all be there and hold enough codes for
// all its pixels (the reader decodes that picture only).
std::string GifDamage(std::string_view bytes)
{
    const std::string truncated("truncated GIF file");
    const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(bytes.size());
    if (size < 13)
        return truncated;
    const auto colourTable = [](std::uint32_t flags) -> std::ptrdiff_t {
        return flags & 0x80 ? std::ptrdiff_t{3} << ((flags & 7) + 1) : 0;
    };
    std::ptrdiff_t at = 13 + colourTable(Byte(bytes, 10));
    // Sub-blocks: a length byte and that many bytes, ended by a zero length.
    const auto skipSubBlocks = [&]() {
        while (at < size) {
            const std::uint32_t length = Byte(bytes, at);
            at += 1 + static_cast<std::ptrdiff_t>(length);
            if (length == 0)
                return true;
        }
        return false;
    };
    for (;;) {
        if (at >= size)
            return truncated;
        switch (Byte(bytes, at)) {
        case 0x21:                  // extension: label, then sub-blocks
            at += 2;
            if (!skipSubBlocks())
                return truncated;
            break;
        case 0x2C: {                // picture: descriptor, local colour table, code size, sub-blocks
            if (at + 10 > size)
                return truncated;
            const long long pixels = static_cast<long long>(Byte(bytes, at + 5) | Byte(bytes, at + 6) << 8)
                                     * (Byte(bytes, at + 7) | Byte(bytes, at + 8) << 8);
            at += 10 + colourTable(Byte(bytes, at + 9));
            if (at >= size)
                return truncated;
            const long long codeBits = std::clamp<long long>(Byte(bytes, at) + 1, 3, 12);
            ++at;
            const std::ptrdiff_t dataStart = at;
            if (!skipSubBlocks())
                return truncated;
            // Each code takes at least codeBits bits and stands for at most
            // 4096 pixels (the longest string of the code table): data ending
            // before that many pixels are the start of a picture, not all of it.
            const long long codes = static_cast<long long>(at - dataStart) * 8 / codeBits;
            return pixels > codes * 4096 ? truncated : std::string();
        }
        default:                    // the trailer before any picture, or bytes the decoder must judge
            return {};
        }
    }
}

// BMP: an uncompressed file holds every row its header announces; a run-length
// coded one at least the data size its header states.
std::string BmpDamage(std::string_view bytes)
{
    const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(bytes.size());
    if (size < 26)
        return std::string("truncated BMP file");
    const auto le16 = [&](std::ptrdiff_t at) { return static_cast<long long>(Byte(bytes, at) | Byte(bytes, at + 1) << 8); };
    const auto le32 = [&](std::ptrdiff_t at) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(le16(at)) | static_cast<std::uint32_t>(le16(at + 2)) << 16);
    };
    const long long offset = static_cast<std::uint32_t>(le32(10));
    const long long infoSize = static_cast<std::uint32_t>(le32(14));
    long long width = 0, height = 0, bits = 0, compression = 0, dataSize = 0;
    if (infoSize == 12) {
        width = le16(18);
        height = le16(20);
        bits = le16(24);
    } else if (infoSize >= 40 && size >= 54) {
        width = std::llabs(static_cast<long long>(le32(18)));
        height = std::llabs(static_cast<long long>(le32(22)));
        bits = le16(28);
        compression = static_cast<std::uint32_t>(le32(30));
        dataSize = static_cast<std::uint32_t>(le32(34));
    } else {
        return {};
    }
    if (width <= 0 || height <= 0 || bits <= 0)
        return {};
    long long needed = 0;
    if (compression == 0 || compression == 3 || compression == 6) {     // RGB, bit fields, alpha bit fields
        const long long stride = (width * bits + 31) / 32 * 4;
        if (stride > size)
            return std::string("truncated BMP file");
        needed = offset + stride * height;      // both factors below 2^31: no overflow
    } else if (compression == 1 || compression == 2) {                  // run-length coded
        needed = offset + std::max(dataSize, 2LL);
    } else {
        return {};
    }
    return needed > size ? std::string("truncated BMP file") : std::string();
}

}  // namespace

std::string FileDamage(std::string_view bytes)
{
    if (bytes.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8)))
        return PngDamage(bytes);
    if (bytes.starts_with("\xFF\xD8\xFF"))
        return JpegDamage(bytes);
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a"))
        return GifDamage(bytes);
    if (bytes.starts_with("BM"))
        return BmpDamage(bytes);
    return {};
}

int JpegScanCount(std::string_view bytes)
{
    int scans = 0;
    if (bytes.starts_with("\xFF\xD8\xFF"))
        JpegWalk(bytes, scans);
    return scans;
}

}  // namespace dorvane
