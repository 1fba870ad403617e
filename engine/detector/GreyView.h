// An 8-bit grey picture in the caller's memory, read in place: the detector
// copies nothing from it. Coordinates are those of a CDib attached to the
// same buffer: x along a row, y upward from the picture's bottom row.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dorvane::detector {

struct GreyView {
    const std::uint8_t* pixels = nullptr;   // first pixel of the top row
    int width = 0;
    int height = 0;
    std::ptrdiff_t pitch = 0;               // bytes from one row to the next one down
};

}  // namespace dorvane::detector
