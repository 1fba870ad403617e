// Loading an image file into a DibImage with Qt's image readers (QtGui only, no
// display needed). The picture is kept at the depth the file was decoded to:
//
//   file decoded as                         stored as
//   1-bit indexed, grey ramp table          1 bit, its colour table
//   4-bit indexed (PNG, BMP), grey ramp     4 bits, its colour table
//   8-bit indexed, grey ramp table          8 bits, its colour table
//   indexed with any other colour table     8 bits of grey (see PaletteGrey.h)
//   8-bit grey                              8 bits, a grey ramp as colour table
//   16-bit 5-5-5 RGB                        16 bits
//   24-bit colour (Qt hands it as RGB32)    24 bits, blue, green, red
//   32-bit colour without alpha (BMP)       32 bits, blue, green, red, unused
//   anything with an alpha channel          32 bits, blue, green, red, alpha
//   anything else (16-bit grey, 48-bit...)  32 bits without alpha
//
// Pictures larger than kMaxImagePixels are refused from their header, before
// any pixel memory is taken; files over 1 GiB are refused too. PNG files are
// checked chunk by chunk (lengths and checksums) before they are decoded.
#pragma once

#include <QString>

#include "DibImage.h"

namespace dorvane {

// Result codes of LoadImageFile, in the system's classic 32-bit form: 0 on
// success, negative on failure.
constexpr int kLoadOk = 0;
constexpr int kLoadFailed = static_cast<int>(0x80004005u);       // unreadable or not decodable
constexpr int kLoadOutOfMemory = static_cast<int>(0x8007000Eu);  // no memory for the pixels

// The largest picture accepted: 100 million pixels (a 10000 x 10000 scan).
constexpr long long kMaxImagePixels = 100'000'000;

// Decodes the file at path into image. On failure the image is left empty and,
// when reason is given, it receives one short line saying why ("no such file",
// "permission denied", "not an image file", "truncated PNG file", "image too large: ...").
int LoadImageFile(const QString& path, DibImage& image, QString* reason = nullptr);

}  // namespace dorvane
