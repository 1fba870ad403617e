// Picture files the dmread tests write themselves: a symbol from its data
// codewords, and the formats Qt cannot write (GIF, TGA).
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <vector>

#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"

// A symbol of these data codewords (the smallest square that holds them),
// 6-pixel modules, as a grey picture; wrongCodewords of its stream's first
// codewords turned into others (errors for the reader to correct).
inline QImage SymbolPicture(const std::vector<std::uint8_t>& data, int wrongCodewords = 0)
{
    dmtest::BuiltSymbol symbol = dmtest::BuildSymbol(dmtest::SmallestSizeFor(static_cast<int>(data.size())), data);
    if (wrongCodewords > 0) {
        std::vector<std::uint8_t> stream = symbol.codewords;
        for (int i = 0; i < wrongCodewords; ++i)
            stream[static_cast<size_t>(i)] ^= 0x5A;
        symbol = dmtest::BuildSymbolFromStream(symbol.sizeIndex, stream);
    }
    dmtest::RenderOptions options;
    options.moduleSize = 6;
    const dmtest::RenderedSymbol r = dmtest::RenderSymbol(symbol.modules, options);
    QImage image(r.pixels.width, r.pixels.height, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(r.pixels.bytes.data() + static_cast<size_t>(y) * r.pixels.stride, image.width(), image.scanLine(y));
    return image;
}

// Bytes in ASCII encodation: a data byte c as c + 1, above 127 behind an upper shift.
inline std::vector<std::uint8_t> AsciiCodewords(const std::string& bytes)
{
    std::vector<std::uint8_t> out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 128) {
            out.push_back(235);
            out.push_back(static_cast<std::uint8_t>(b - 127));
        } else {
            out.push_back(static_cast<std::uint8_t>(b + 1));
        }
    }
    return out;
}

inline QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline void PutLe16(QByteArray& b, int v)
{
    b += char(v & 0xFF);
    b += char(v >> 8 & 0xFF);
}

// A two-colour GIF of the given size, all pixels colour 0. Its LZW codes stay
// 3 bits wide: a clear code before every two pixels keeps the table small.
inline QByteArray PlainGif(int width, int height, int pixels = -1)
{
    QByteArray b = "GIF89a";
    PutLe16(b, width);
    PutLe16(b, height);
    b += QByteArray("\x80\x00\x00", 3);                         // global table of 2 colours
    b += QByteArray("\xC8\xC8\xC8\x00\x00\x00", 6);
    b += ',';
    PutLe16(b, 0);
    PutLe16(b, 0);
    PutLe16(b, width);
    PutLe16(b, height);
    b += '\0';
    b += '\x02';                                                  // LZW minimum code size
    std::vector<int> codes;
    const long long count = pixels < 0 ? static_cast<long long>(width) * height : pixels;
    for (long long i = 0; i < count; i += 2) {
        codes.push_back(4);                                       // clear
        codes.push_back(0);
        if (i + 1 < count)
            codes.push_back(0);
    }
    codes.push_back(5);                                           // end of information
    QByteArray data;
    unsigned bits = 0;
    int used = 0;
    for (const int code : codes) {
        bits |= static_cast<unsigned>(code) << used;
        used += 3;
        while (used >= 8) {
            data += char(bits & 0xFF);
            bits >>= 8;
            used -= 8;
        }
    }
    if (used > 0)
        data += char(bits & 0xFF);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        b += char(block.size());
        b += block;
    }
    b += '\0';
    b += ';';
    return b;
}

// An uncompressed 24-bit TGA of the picture, without the footer of the
// format's second version (as most programs write it).
inline QByteArray Tga(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QByteArray b(18, '\0');
    b[2] = 2;                                   // true colour, uncompressed
    b[12] = char(rgb.width() & 0xFF);
    b[13] = char(rgb.width() >> 8);
    b[14] = char(rgb.height() & 0xFF);
    b[15] = char(rgb.height() >> 8);
    b[16] = 24;
    b[17] = 0x20;                               // rows from the top
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const uchar* p = rgb.constScanLine(y) + 3 * x;
            b += char(p[2]);
            b += char(p[1]);
            b += char(p[0]);
        }
    return b;
}
