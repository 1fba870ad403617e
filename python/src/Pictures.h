// Pictures handed over from Python, without Qt: a numpy array (or any
// buffer) of uint8 read in place, and the pixels of a decoded image file
// (Pillow decodes on the Python side) stored as dmread stores what Qt decodes.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <vector>

#include "DibImage.h"
#include "Reader.h"

namespace dorvane::python {

// A buffer's pixels as the read library views them.
struct BufferPicture {
    ImageView view;
    std::vector<std::uint8_t> copy;   // holds the pixels when the buffer's layout needed a copy
};

// A 2-D uint8 array (grey), or 3-D uint8 with 3 or 4 channels (the first
// three weighed equally, so RGB and BGR read alike; a fourth ignored). Rows
// and pixels may have any step; pixels whose bytes are not side by side are
// copied. Throws pybind11::type_error or value_error saying what to do. The
// buffer must outlive the view.
BufferPicture ViewOfBuffer(const pybind11::buffer_info& info);

// The picture's smallest side: the reader leaves out a picture's last row and
// column, so a smaller one has no pixel to read.
constexpr int kSmallestSide = 2;

// Throws pybind11::value_error when the picture is too small to be read.
void CheckPictureSize(int width, int height);

// A decoded picture: rows top first, each row's bytes packed as the depth
// packs them (1 and 4 bits most significant first; 24 bits blue, green, red;
// 32 bits blue, green, red and alpha or unused), rowBytes apart. palette: the
// colour table's (red, green, blue) entries for 1, 4 and 8 bits (a grey ramp
// when empty). Stored bottom-up as dmread stores its pictures, and an indexed
// picture whose table is not a grey ramp turned into grey by its colours
// (PaletteGrey.h). Throws std::bad_alloc when the memory cannot be had and
// value_error for pixels that do not fit the sizes.
DibImage DecodedPicture(int width, int height, int bitsPerPixel, bool hasAlpha,
                        const std::vector<std::array<int, 3>>& palette, const pybind11::buffer_info& rows,
                        long long rowBytes);

}  // namespace dorvane::python
