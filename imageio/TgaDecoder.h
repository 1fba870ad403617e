// TGA files of every kind the format defines for still pictures: colour-
// mapped, true-colour and grey, each uncompressed or run-length encoded, at
// 8, 15, 16, 24 and 32 bits, rows from the bottom or the top. Qt's own TGA
// reader takes only uncompressed true colour.
#pragma once

#include <QByteArray>
#include <QString>

#include "DibImage.h"

namespace dorvane {

// True when the bytes start with a TGA header this decoder takes.
bool LooksLikeTga(const QByteArray& bytes);

// The picture's pixel count as its header gives it.
long long TgaPixels(const QByteArray& bytes);

// Decodes into image (8-bit grey or palette, 24 or 32 bits); maxPixels
// refuses a larger picture before its pixels are taken. Empty reason on
// success; otherwise why not ("truncated TGA file" ...), the image empty.
QString DecodeTga(const QByteArray& bytes, long long maxPixels, DibImage& image);

}  // namespace dorvane
