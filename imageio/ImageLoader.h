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
// Pictures larger than kMaxImagePixels (or a caller's lower limit) are refused
// from their header, before any pixel memory is taken; files over 1 GiB are
// refused too, and so is anything that is not a regular file (a pipe would
// keep the loader waiting, a device never ends). Files are checked for cuts
// and damage before they are decoded (FileIntegrity.h).
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "DibImage.h"

namespace dorvane {

// Result codes of LoadImageFile, in the system's classic 32-bit form: 0 on
// success, negative on failure.
constexpr int kLoadOk = 0;
constexpr int kLoadFailed = static_cast<int>(0x80004005u);       // unreadable or not decodable
constexpr int kLoadOutOfMemory = static_cast<int>(0x8007000Eu);  // no memory for the pixels

// The largest picture accepted: 100 million pixels (a 10000 x 10000 scan).

struct LoadLimits {
    long long maxPixels = kMaxImagePixels;     // at most kMaxImagePixels
    // Asked once the picture's pixel count is known (maxPixels when the reader
    // learns it only while decoding), before its pixels are taken: may wait
    // for memory; a non-empty answer refuses the picture with that reason.
    std::function<QString(long long pixels)> admit;
    // The file name's suffix in lower case: formats that cannot be recognised
    // from their contents (TGA) are read by it.
    QByteArray formatHint;
    // When the picture's time runs out (none: no limit): a picture is not
    // decoded, nor converted after decoding, once it has passed.
    std::optional<std::chrono::steady_clock::time_point> deadline;
};

// The reason a load gives when the deadline passed.
inline constexpr const char* kLoadTimedOut = "the time limit ran out while the file was loaded";

// Reads the bytes of a regular file named by its path as the system spells it
// (any bytes, not only UTF-8). Answers kLoadOk or kLoadFailed with a reason.
// maxBytes refuses a larger file before it is read (at most 1 GiB).
int ReadFileBytes(const std::string& nativePath, QByteArray& bytes, QString* reason = nullptr,
                  long long maxBytes = 1LL << 30);

// Reads an open descriptor (standard input) to its end, stopping with a
// refusal past maxBytes (at most 1 GiB).
int ReadStreamBytes(int fd, QByteArray& bytes, QString* reason = nullptr, long long maxBytes = 1LL << 30);

// The largest file that can hold a picture of maxPixels pixels: 8 bytes a
// pixel (16-bit RGBA stored without compression) and room for its header and
// metadata, at most 1 GiB. Reading stops there, before a decoder sees it.
long long MaxFileBytes(long long maxPixels);

// Decodes a picture file's bytes into image, as LoadImageFile does.
int LoadImageData(QByteArray bytes, DibImage& image, QString* reason = nullptr, const LoadLimits& limits = {});

// Decodes the file at path into image. On failure the image is left empty and,
// when reason is given, it receives one short line saying why ("no such file",
// "permission denied", "not an image file", "truncated PNG file", "image too large: ...",
// "is a pipe, not a regular file ...").
int LoadImageFile(const QString& path, DibImage& image, QString* reason = nullptr);

}  // namespace dorvane
