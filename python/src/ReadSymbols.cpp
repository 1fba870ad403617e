#include "ReadSymbols.h"

#include <pybind11/pybind11.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "CDib.h"
#include "CcDMCode.h"
#include "CcDMRead.h"
#include "TextCharset.h"

namespace dorvane::python {

namespace {

// Every symbol the engine reads in the picture on `view`, in the order found:
// the one place where the module asks the engine for symbols.
ReadOutcome ReadSymbols(CDib& view, const ReaderSettings& settings)
{
    CcDMRead reader;
    CcDMCode code;
    settings.Apply(code, settings.effort);
    std::vector<std::unique_ptr<CcDMCode>> symbols;
    const int flags = reader.ReadAll(&view, &code, symbols);
    ReadOutcome outcome;
    TakeAllResults(flags, code, symbols, settings, outcome);
    outcome.totalReadTime = outcome.readTime;
    outcome.mirrored = settings.mirror;
    return outcome;
}

// The region in the coordinates of the reader's view: y up from the bottom
// row, x mirrored with the view. The reader never looks at the last row and
// column, so a region reaching them is shortened.
CRect ToEngineRoi(const CRect& roi, int width, int height, bool mirror)
{
    CRect r{roi.left, height - roi.bottom, roi.right, height - roi.top};
    if (mirror)
        r = {width - roi.right, r.top, width - roi.left, r.bottom};
    r.right = std::min(r.right, width - 1);
    r.bottom = std::min(r.bottom, height - 1);
    return r;
}

Symbol ToSymbol(const ReadOutcome& o, int width, int height)
{
    Symbol s;
    s.bytes = o.text;
    s.text = dorvane::MessageToUtf8(o.text, o.fnc1);
    s.symbologyIdentifier = dorvane::SymbologyIdentifier(o.text, o.fnc1);
    s.rows = o.symbolSize.cy;
    s.columns = o.symbolSize.cx;
    // The corners are in the view the engine read: possibly mirrored, with a
    // margin and enlarged; y grows upward from the bottom row.
    const int readWidth = (width + 2 * o.margin) * o.zoom;
    for (int k = 0; k < 4; ++k) {
        const int vx = o.mirrored ? readWidth - 1 - o.corners[k].x : o.corners[k].x;
        const long x = std::lround(static_cast<double>(vx) / o.zoom) - o.margin;
        const long y = std::lround(static_cast<double>(o.corners[k].y) / o.zoom) - o.margin;
        s.corners[k] = {static_cast<int>(x), static_cast<int>(height - 1 - y)};
    }
    double angle = o.mirrored ? std::numbers::pi - o.angle : o.angle;
    angle = std::fmod(angle * 180.0 / std::numbers::pi + 360.0, 360.0);
    s.angle = angle;
    s.moduleSizeX = o.moduleSize.cx / 1000.0 / o.zoom;
    s.moduleSizeY = o.moduleSize.cy / 1000.0 / o.zoom;
    s.errorCount = o.errorCount;
    if (o.saTotal > 0)
        s.structuredAppend = StructuredAppend{o.saPosition, o.saTotal, o.fileId};
    s.status = o.status;
    s.report = o.report;
    s.readTime = o.totalReadTime;
    return s;
}

ReaderSettings EngineSettings(const ReadRequest& request, int width, int height)
{
    ReaderSettings settings = request.settings;
    settings.roi.reset();
    if (request.roi)
        settings.roi = ToEngineRoi(*request.roi, width, height, settings.mirror);
    return settings;
}

// Every symbol read in the picture; none when nothing was.
std::vector<Symbol> ToSymbols(const ReadOutcome& outcome, int width, int height)
{
    std::vector<Symbol> symbols;
    if (!outcome.decoded)
        return symbols;
    for (const ReadOutcome& o : EachSymbol(outcome))
        symbols.push_back(ToSymbol(o, width, height));
    return symbols;
}

// What --try-harder does in dmread: the read session's further attempts.
std::vector<Symbol> ReadHarder(const DibImage& image, const ReadRequest& request)
{
    ImageReadSession session;
    const ReadOutcome outcome = session.ReadImage(image, EngineSettings(request, image.width, image.height), true);
    return ToSymbols(outcome, image.width, image.height);
}

// Reads the picture attached to `view` as the request asks, without trying harder.
std::vector<Symbol> ReadView(CDib& view, const ReadRequest& request)
{
    const int width = view.GetWidth();
    const int height = view.GetHeight();
    view.SetMirror(request.settings.mirror, false);
    const ReaderSettings settings = EngineSettings(request, width, height);
    if (settings.roi)
        view.SetRoi(*settings.roi);
    return ToSymbols(ReadSymbols(view, settings), width, height);
}

}  // namespace

void CheckRoi(const CRect& r, int width, int height)
{
    if (r.left < 0 || r.top < 0 || r.right > width || r.bottom > height || r.left >= r.right || r.top >= r.bottom)
        throw pybind11::value_error("roi (" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", "
                                    + std::to_string(r.right) + ", " + std::to_string(r.bottom)
                                    + ") is not a region (left, top, right, bottom) inside the "
                                    + std::to_string(width) + " x " + std::to_string(height) + " picture");
}

std::vector<Symbol> ReadPicture(const PictureView& picture, const ReadRequest& request)
{
    if (request.tryHarder)
        return ReadHarder(picture.ToDibImage(), request);
    CDib view;
    picture.AttachTo(view);
    return ReadView(view, request);
}

std::vector<Symbol> ReadPicture(const DibImage& image, const ReadRequest& request)
{
    if (request.tryHarder)
        return ReadHarder(image, request);
    CDib view;
    image.AttachTo(view);
    return ReadView(view, request);
}

}  // namespace dorvane::python
