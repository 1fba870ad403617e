/*
 * Runs the read library on a picture handed over from Python and returns the symbols in the
 * module's own Symbol form. Both ReadPicture overloads build ReadOptions from the request with
 * OptionsOf, call dorvane::Read and map each result symbol through ToSymbols. CheckRoi throws for
 * a region that does not lie inside the picture.
 */
#include "ReadSymbols.h"

#include <pybind11/pybind11.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "Reader.h"

namespace dorvane::python {

namespace {

// Every symbol read in the picture; none when nothing was.
std::vector<Symbol> ToSymbols(const dorvane::ReadResult& result)
{
    std::vector<Symbol> symbols;
    for (const dorvane::Symbol& r : result.symbols) {
        Symbol s;
        s.text = r.text;
        s.bytes = r.bytes;
        // The identifier ]d1 is reported as an empty string; any other identifier is kept as it
        // came.
        s.symbologyIdentifier = r.symbologyIdentifier == "]d1" ? std::string() : r.symbologyIdentifier;
        s.rows = r.rows;
        s.columns = r.columns;
        for (int k = 0; k < 4; ++k)
            s.corners[k] = {r.corners[k].x, r.corners[k].y};
        s.angle = r.angle;
        s.moduleSizeX = r.moduleWidth;
        s.moduleSizeY = r.moduleHeight;
        s.errorCount = r.errorCount;
        // Structured-append data is copied only when the symbol carries it.
        if (r.structuredAppend)
            s.structuredAppend = StructuredAppend{r.structuredAppend->position, r.structuredAppend->total,
                                                  r.structuredAppend->fileId};
        s.status = r.status;
        s.report = r.report;
        // Every symbol gets the whole read's time, so all symbols from one picture show the same
        // value.
        s.readTime = result.readTime;
        symbols.push_back(std::move(s));
    }
    return symbols;
}

ReadOptions OptionsOf(const ReadRequest& request)
{
    ReadOptions o = request.settings;
    o.tryHarder = request.tryHarder;
    // The settings' own region is always dropped, so only the request's roi applies.
    o.roi.reset();
    if (request.roi)
        o.roi = Region{request.roi->left, request.roi->top, request.roi->right, request.roi->bottom};
    return o;
}

}  // namespace

void CheckRoi(const CRect& r, int width, int height)
{
    // Right and bottom may equal the width and height, so (0, 0, 640, 480) covers a whole 640 x
    // 480 picture; empty or inverted regions fail.
    if (r.left < 0 || r.top < 0 || r.right > width || r.bottom > height || r.left >= r.right || r.top >= r.bottom)
        throw pybind11::value_error("roi (" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", "
                                    + std::to_string(r.right) + ", " + std::to_string(r.bottom)
                                    + ") is not a region (left, top, right, bottom) inside the "
                                    + std::to_string(width) + " x " + std::to_string(height) + " picture");
}

std::vector<Symbol> ReadPicture(const PictureView& picture, const ReadRequest& request)
{
    // The view points at the caller's pixels without copying them, so the picture's memory must
    // stay alive through the read.
    ImageView view;
    view.top = picture.top;
    view.width = picture.width;
    view.height = picture.height;
    view.pitch = picture.pitch;
    view.bitsPerPixel = picture.bitsPerPixel;
    return ToSymbols(dorvane::Read(view, OptionsOf(request)));
}

std::vector<Symbol> ReadPicture(const DibImage& image, const ReadRequest& request)
{
    return ToSymbols(dorvane::Read(image, OptionsOf(request)));
}

}  // namespace dorvane::python
