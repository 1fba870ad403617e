/*
 * Decodes TGA files into a DibImage. ParseHeader reads the fixed 18-byte header, and ValidHeader
 * decides which combinations of type, map and depth are accepted. DecodeTga then loads the colour
 * map and expands the pixel data, with run-length packets undone, into a flat buffer in file
 * order. It finally writes each pixel into its image row, flipping rows and columns as the
 * descriptor says. Each failure returns a reason string instead of an image.
 */
#include "TgaDecoder.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace dorvane {

namespace {

struct TgaHeader {
    int idLength = 0;
    int mapType = 0;
    int imageType = 0;
    int mapFirst = 0;
    int mapLength = 0;
    int mapEntryBits = 0;
    int width = 0;
    int height = 0;
    int pixelBits = 0;
    int descriptor = 0;

    // Types 9 to 11 are the run-length forms of 1 to 3; ValidHeader refuses every other type.
    bool RunLength() const { return imageType >= 9; }
    int Kind() const { return imageType & 7; }   // 1 colour-mapped, 2 true colour, 3 grey
};

TgaHeader ParseHeader(const QByteArray& b)
{
    // All multi-byte header fields are little-endian; every caller makes sure the bytes hold at
    // least 18 before parsing.
    const auto u8 = [&](int at) { return static_cast<int>(static_cast<unsigned char>(b[at])); };
    const auto le16 = [&](int at) { return u8(at) | u8(at + 1) << 8; };
    TgaHeader h;
    h.idLength = u8(0);
    h.mapType = u8(1);
    h.imageType = u8(2);
    h.mapFirst = le16(3);
    h.mapLength = le16(5);
    h.mapEntryBits = u8(7);
    h.width = le16(12);
    h.height = le16(14);
    h.pixelBits = u8(16);
    h.descriptor = u8(17);
    return h;
}

bool ValidHeader(const TgaHeader& h)
{
    const int kind = h.Kind();
    // The type may exceed its kind only by 8, for run-length: type 10 has kind 2 and passes, while
    // type 17 has kind 1 and fails.
    if (h.imageType != kind && h.imageType != kind + 8)
        return false;
    if (h.width == 0 || h.height == 0 || h.mapType > 1)
        return false;
    switch (kind) {
    case 1:
        return h.mapType == 1 && (h.pixelBits == 8 || h.pixelBits == 16) && h.mapLength > 0
               && (h.mapEntryBits == 15 || h.mapEntryBits == 16 || h.mapEntryBits == 24 || h.mapEntryBits == 32);
    case 2:
        return h.pixelBits == 15 || h.pixelBits == 16 || h.pixelBits == 24 || h.pixelBits == 32;
    case 3:
        return h.pixelBits == 8 || h.pixelBits == 16;   // 16: grey and alpha
    default:
        return false;
    }
}

// Blue, green, red, alpha of one stored colour of 15 to 32 bits.
DibImage::Colour ColourOf(const unsigned char* p, int bits)
{
    if (bits == 15 || bits == 16) {
        const int v = p[0] | p[1] << 8;
        // Five-bit channels stretch to 0..255: 31 gives 255 and 16 gives 131.
        const auto scale = [](int five) { return static_cast<std::uint8_t>(five * 255 / 31); };
        // Blue sits in the low five bits and red in the top ones; the sixteenth bit is not read,
        // so these colours are always opaque.
        return {scale(v & 31), scale(v >> 5 & 31), scale(v >> 10 & 31), 255};
    }
    // 24- and 32-bit colours are stored blue, green, red, so the bytes copy straight across; only
    // 32 bits carry their own alpha.
    return {p[0], p[1], p[2], static_cast<std::uint8_t>(bits == 32 ? p[3] : 255)};
}

}  // namespace

bool LooksLikeTga(const QByteArray& bytes)
{
    return bytes.size() >= 18 && ValidHeader(ParseHeader(bytes));
}

long long TgaPixels(const QByteArray& bytes)
{
    if (bytes.size() < 18)
        return 0;
    const TgaHeader h = ParseHeader(bytes);
    // Width and height are 16-bit fields, so the product cannot overflow; the header is not
    // validated here.
    return static_cast<long long>(h.width) * h.height;
}

QString DecodeTga(const QByteArray& bytes, long long maxPixels, DibImage& image)
{
    image.Clear();
    if (!LooksLikeTga(bytes))
        return QStringLiteral("not an image file");
    const TgaHeader h = ParseHeader(bytes);
    // The pixel limit is checked before any buffer is sized from the header.
    if (static_cast<long long>(h.width) * h.height > maxPixels)
        return QStringLiteral("image too large: %1 x %2 pixels").arg(h.width).arg(h.height);
    const QString truncated = QStringLiteral("truncated TGA file");
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    // The image ID field follows the header and is skipped.
    qsizetype at = 18 + h.idLength;

    // The colour map, as blue-green-red-alpha entries.
    std::vector<DibImage::Colour> map;
    if (h.mapType == 1) {
        // Entries round up to whole bytes, so 15-bit entries take 2 bytes.
        const int entryBytes = (h.mapEntryBits + 7) / 8;
        if (at + static_cast<qsizetype>(h.mapLength) * entryBytes > size)
            return truncated;
        for (int i = 0; i < h.mapLength; ++i, at += entryBytes)
            map.push_back(ColourOf(data + at, h.mapEntryBits));
    }

    // The pixels' stored bytes, run-length decoded, in file order.
    const int pixelBytes = (h.pixelBits + 7) / 8;
    const size_t count = static_cast<size_t>(h.width) * h.height;
    // A file too short for its pixels, even at the best run-length packing
    // (128 pixels a packet), is refused before any memory is taken for them.
    const size_t needed = h.RunLength() ? (count + 127) / 128 * (1 + pixelBytes) : count * pixelBytes;
    if (static_cast<size_t>(size - at) < needed)
        return truncated;
    std::vector<unsigned char> raw;
    // The reservation can reach the pixel limit times four bytes, so an allocation failure is
    // caught and reported instead of thrown.
    try {
        raw.reserve(count * pixelBytes);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("out of memory");
    }
    if (!h.RunLength()) {
        raw.assign(data + at, data + at + count * pixelBytes);
    } else {
        while (raw.size() < count * pixelBytes) {
            if (at >= size)
                return truncated;
            // The low seven bits hold the pixel count less one, giving 1 to 128; the top bit
            // chooses one repeated pixel over a literal run.
            const int packet = data[at++];
            const size_t n = static_cast<size_t>((packet & 0x7F) + 1);
            // A repeat packet stores one pixel, a literal packet all n.
            const size_t copy = packet & 0x80 ? static_cast<size_t>(pixelBytes) : n * pixelBytes;
            if (at + static_cast<qsizetype>(copy) > size)
                return truncated;
            // room is what the picture still lacks, so pixels a final packet has beyond the count
            // are dropped.
            const size_t room = count * pixelBytes - raw.size();
            if (packet & 0x80) {
                for (size_t i = 0; i < n && i * pixelBytes < room; ++i)
                    raw.insert(raw.end(), data + at, data + at + pixelBytes);
            } else {
                raw.insert(raw.end(), data + at, data + at + std::min(copy, room));
            }
            // The whole packet is skipped in the file, even when only part of it was used.
            at += static_cast<qsizetype>(copy);
        }
    }

    // Alpha is kept only for 32-bit true colour and for maps with 32-bit entries; 16-bit grey
    // keeps just its first byte.
    const bool alpha = (h.Kind() == 2 && h.pixelBits == 32) || (h.Kind() == 1 && h.mapEntryBits == 32);
    const bool grey = h.Kind() == 3;
    const int depth = grey ? 8 : alpha ? 32 : 24;
    if (!image.Create(h.width, h.height, depth))
        return QStringLiteral("out of memory");
    // Grey pictures become 8-bit indexed images whose table maps each index to that grey.
    if (grey)
        for (int i = 0; i < 256; ++i)
            image.colourTable[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                    static_cast<std::uint8_t>(i), 0};
    image.hasAlpha = alpha;
    // Descriptor bit 5 means the first stored row is the top; without it, file row 0 goes to image
    // row height - 1.
    const bool topDown = h.descriptor & 0x20;
    const bool rightToLeft = h.descriptor & 0x10;
    for (int row = 0; row < h.height; ++row) {
        std::uint8_t* dst = image.Row(topDown ? row : h.height - 1 - row);
        for (int column = 0; column < h.width; ++column) {
            const unsigned char* p = raw.data() + (static_cast<size_t>(row) * h.width + column) * pixelBytes;
            const int x = rightToLeft ? h.width - 1 - column : column;
            if (grey) {
                dst[x] = p[0];
                continue;
            }
            DibImage::Colour c{0, 0, 0, 255};
            if (h.Kind() == 1) {
                // Indices are 8 or 16 bits, counted from the map's first entry: with mapFirst 16,
                // stored index 20 picks map entry 4.
                const int index = (pixelBytes == 2 ? p[0] | p[1] << 8 : p[0]) - h.mapFirst;
                if (index < 0 || index >= static_cast<int>(map.size())) {
                    // A bad index clears the half-written image before the reason is returned.
                    image.Clear();
                    return QStringLiteral("damaged TGA file: a colour index outside its map");
                }
                c = map[static_cast<size_t>(index)];
            } else {
                c = ColourOf(p, h.pixelBits);
            }
            // Pixels are depth / 8 bytes apart in the row: 3, or 4 with alpha.
            std::uint8_t* q = dst + x * (depth / 8);
            q[0] = c[0];
            q[1] = c[1];
            q[2] = c[2];
            if (alpha)
                q[3] = c[3];
        }
    }
    return {};
}

}  // namespace dorvane
