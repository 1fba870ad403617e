/*
 * Converts a stored picture to a QImage by its depth. Pictures of 1 and 4 bits are widened to one
 * index byte per pixel. Other depths are copied row by row into the Qt format with the same byte
 * layout, and indexed images get the colour table. Empty pictures and unknown depths give a null
 * QImage.
 */
#include "DibDisplay.h"

#include <cstring>

namespace {

QVector<QRgb> ColourTable(const dorvane::DibImage& image)
{
    QVector<QRgb> table;
    for (const auto& c : image.colourTable)  // blue, green, red, 0
        table << qRgb(c[2], c[1], c[0]);
    return table;
}

// Widens 1- and 4-bit indices to one byte each, so one Qt format serves all
// indexed depths.
QImage Indexed(const dorvane::DibImage& image)
{
    QImage out(image.width, image.height, QImage::Format_Indexed8);
    out.setColorTable(ColourTable(image));
    const int bpp = image.bitsPerPixel;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* src = image.Row(y);
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < image.width; ++x) {
            const int bit = x * bpp;
            // Shifting left by the bit offset puts the pixel in the top bits and shifting right by
            // 8 - bpp brings it down: with 4 bits, x = 3 is bit 12, the low nibble of byte 1.
            dst[x] = uchar(((src[bit / 8] << (bit % 8)) & 0xFF) >> (8 - bpp));
        }
    }
    return out;
}

}  // namespace

QImage DibToQImage(const dorvane::DibImage& image)
{
    if (image.IsEmpty())
        return QImage();
    QImage::Format format;
    switch (image.bitsPerPixel) {
    case 1:
    case 4:
        return Indexed(image);
    case 8:
        format = QImage::Format_Indexed8;
        break;
    case 16:
        format = QImage::Format_RGB555;
        break;
    case 24:
        format = QImage::Format_BGR888;
        break;
    case 32:
        // Blue, green, red, alpha in memory: Qt's 32-bit ARGB on a
        // little-endian machine.
        format = image.hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        break;
    default:
        return QImage();
    }
    QImage out(image.width, image.height, format);
    if (out.isNull())
        return out;
    if (format == QImage::Format_Indexed8)
        out.setColorTable(ColourTable(image));
    // Only the pixel bytes are copied, with no row padding: 5 pixels of 24 bits copy (120 + 7) / 8
    // = 15 bytes.
    const int rowBytes = (image.width * image.bitsPerPixel + 7) / 8;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(out.scanLine(y), image.Row(y), size_t(rowBytes));
    return out;
}
