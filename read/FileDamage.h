// Checks that a picture file is whole before a decoder sees it. Several
// decoders take a cut file as if it were complete (the missing rows come out
// grey or black, with at most a warning), and a picture that is partly
// invented must not be read: a reader could find a symbol in it that the file
// does not hold. PNG files are walked chunk by chunk with their checksums;
// JPEG files segment by segment up to the end-of-image marker; GIF files
// block by block up to the end of their first picture; uncompressed BMP files
// must hold every row their header announces.
//
// No Qt: the faces that decode with other libraries (the Python module with
// Pillow) refuse the same files with the same words as dmread.
#pragma once

#include <string>
#include <string_view>

namespace dorvane {

// Empty when the file is whole or is of another format; otherwise one short
// line such as "truncated JPEG file".
std::string FileDamage(std::string_view bytes);

// The number of scans of a JPEG file (about ten for a progressive one, one
// for a baseline one); 0 for other files. Each scan decodes the whole picture
// again, so the count bounds the decoding time.
int JpegScanCount(std::string_view bytes);

}  // namespace dorvane
