// A picture handed over from Python as a buffer (a numpy array): checked, and
// viewed in place where its rows can be read as they are.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "DibImage.h"

class CDib;

namespace dorvane::python {

// Pixels top row first; pitch is the byte step from one row to the next one
// down (any sign); 8 (grey), 24 or 32 bits per pixel (colour bytes in any
// order: the reader weighs the three equally, and ignores a fourth).
struct PictureView {
    const std::uint8_t* top = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t pitch = 0;
    int bitsPerPixel = 0;
    std::vector<std::uint8_t> copy;       // holds the pixels when the buffer's layout needed a copy

    void AttachTo(CDib& dib) const;
    // The pixels as a picture of their own, for the reads that enlarge it.
    DibImage ToDibImage() const;
};

// A 2-D uint8 array (grey), or 3-D uint8 with 3 or 4 channels (RGB, RGBA).
// Rows and pixels may have any step; pixels whose bytes are not side by side
// are copied. Throws pybind11::type_error or pybind11::value_error saying what
// is wrong. The buffer must outlive the view.
PictureView ViewOfBuffer(const pybind11::buffer_info& info);

// The picture's smallest side: the reader leaves out a picture's last row and
// column, so a smaller one has no pixel to read.
constexpr int kSmallestSide = 2;

// Throws pybind11::value_error when the picture is too small to be read.
void CheckPictureSize(int width, int height);

}  // namespace dorvane::python
