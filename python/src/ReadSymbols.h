// Reading a picture for the Python module: the settings of one call, the
// symbols found, in the picture's own coordinates (x to the right, y down from
// the top row, as numpy and Pillow count them).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "DibImage.h"
#include "DMTypes.h"
#include "PictureInput.h"
#include "ReadOptions.h"

namespace dorvane::python {

struct ReadRequest {
    // The read library's defaults: effort 2, strict reads; roi in picture
    // coordinates, ends excluded.
    ReadOptions settings;
    std::optional<CRect> roi;          // left, top, right, bottom in picture coordinates, ends excluded
    bool tryHarder = false;
};

struct StructuredAppend {
    int position = 0;
    int total = 0;
    int fileId = 0;
};

struct Symbol {
    std::string text;                  // UTF-8
    std::string bytes;                 // the engine's text, every byte of it
    std::string symbologyIdentifier;   // "]d2" and the like, empty when none
    int rows = 0;
    int columns = 0;
    std::array<std::array<int, 2>, 4> corners{};   // (x, y) in picture coordinates
    double angle = 0.0;                // degrees counterclockwise as seen, [0, 360)
    double moduleSizeX = 0.0;          // pixels
    double moduleSizeY = 0.0;
    int errorCount = 0;
    std::optional<StructuredAppend> structuredAppend;
    int status = 0;
    std::string report;
    double readTime = 0.0;             // seconds, the picture's every attempt included
};

// Reads a picture given as a view of caller's pixels. Call without the GIL.
std::vector<Symbol> ReadPicture(const PictureView& picture, const ReadRequest& request);
// Reads a loaded image file. Call without the GIL.
std::vector<Symbol> ReadPicture(const DibImage& image, const ReadRequest& request);

// Throws pybind11::value_error unless the region lies inside a picture of
// this size and holds at least one pixel.
void CheckRoi(const CRect& roi, int width, int height);

}  // namespace dorvane::python
