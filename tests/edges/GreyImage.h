// A small 8-bit picture drawn from a function of engine coordinates
// (y grows upward from the bottom row), attached to an image view.
#pragma once

#include <functional>
#include <vector>

#include "interface/CDib.h"

struct GreyImage {
    GreyImage(int width, int height, const std::function<int(int, int)>& shade)
        : pixels(static_cast<std::size_t>(width) * height)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<std::size_t>(height - 1 - y) * width + x] =
                    static_cast<unsigned char>(shade(x, y));
        view.Attach(pixels.data(), width, height, width, 8);
    }
    std::vector<unsigned char> pixels;
    CDib view;
};
