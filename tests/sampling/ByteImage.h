// A small 8-bit image addressed in engine coordinates (y up), for hand-made
// sampling fixtures.
#pragma once

#include <cstdint>
#include <vector>

#include "interface/CDib.h"

struct ByteImage {
    ByteImage(int w, int h, std::uint8_t fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill)
    {
        view.Attach(pixels.data(), w, h, w, 8);
    }
    // Attached top-down: engine row y is stored row height - 1 - y.
    void Set(int x, int y, std::uint8_t v) { pixels[static_cast<size_t>(height - 1 - y) * width + x] = v; }

    int width;
    int height;
    std::vector<std::uint8_t> pixels;
    CDib view;
};
