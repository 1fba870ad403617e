// zxing-cpp's read of every Data Matrix symbol in a picture (its
// ReadBarcodes, default options otherwise): the message bytes of each valid
// result. Each build of a program links one zxing-cpp, Debian's 1.4
// (PeerReadAllZxing.cpp) or 3.x (PeerReadAllZxing3.cpp): the two share their
// symbol names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dmbench {

// The reader's name for a table ("zxing-cpp 1.4"); null when the program was
// built without zxing-cpp.
const char* PeerLabel();

// An 8-bit grey picture, top row first, `stride` bytes per row.
std::vector<std::string> PeerReadAll(const std::uint8_t* pixels, int width, int height, int stride);

}  // namespace dmbench
