#include "Reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <numbers>
#include <vector>

#include "CcDMCode.h"
#include "DoubleImage.h"
#include "StatusCodes.h"
#include "ReadAcceptance.h"
#include "TextCharset.h"

namespace dorvane {

// One try when trying harder: which picture, which minimum module size, mirrored or not.
struct Reader::Attempt {
    const char* name;
    int moduleSize;     // 0: the one asked for
    Picture picture;
    bool mirror;        // toggles the mirror asked for
};

namespace {

constexpr int kTinyPicture = 200;   // pixels along the longer side
constexpr int kSmallestSide = 2;    // the reader leaves out the last row and column

int Luminance(int blue, int green, int red)
{
    return (blue + green + red) / 3;    // the grey level the engine reads from colour bytes
}

int MarginFor(const ImageView& image)
{
    return std::max(8, std::min(image.width, image.height) / 8);
}

long long PixelsOf(long long width, long long height)
{
    return width * height;
}

// The region to search in the picture's coordinates (y down, ends excluded),
// clipped to the picture; empty when it lies wholly outside.
std::optional<Region> PictureRegion(const ReadOptions& o, int width, int height, std::string& warning)
{
    if (!o.roi)
        return Region{0, 0, width, height};
    Region r = *o.roi;
    if (o.roiYUp)
        r = {r.left, height - r.bottom, r.right, height - r.top};
    const Region clipped{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
                         std::min(r.bottom, height)};
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom)
        return std::nullopt;
    if (!(clipped == r))
        warning = "the region of interest reaches outside the " + std::to_string(width) + " x "
                  + std::to_string(height) + " picture; only the part inside it is searched";
    return clipped;
}

// The engine's region for a picture region: y up from the bottom row, x
// mirrored with the view, in the coordinates of the picture with a margin,
// enlarged. The engine never looks at the picture's last row and column.
CRect EngineRegion(const Region& r, int width, int height, bool mirror, int margin, int zoom)
{
    Region m = mirror ? Region{width - r.right, r.top, width - r.left, r.bottom} : r;
    const int shownWidth = (width + 2 * margin) * zoom;
    const int shownHeight = (height + 2 * margin) * zoom;
    CRect e{(m.left + margin) * zoom, (height - m.bottom + margin) * zoom, (m.right + margin) * zoom,
            (height - m.top + margin) * zoom};
    e.right = std::min(e.right, shownWidth - 1);
    e.bottom = std::min(e.bottom, shownHeight - 1);
    return e;
}

Symbol ToSymbol(const CcDMCode& code, int flags, bool mirrored, int margin, int zoom, int width, int height)
{
    Symbol s;
    if (const char* text = code.GetText(); text && code.GetTextLen() > 0)
        s.bytes.assign(text, static_cast<size_t>(code.GetTextLen()));
    s.fnc1 = code.GetFNC1();
    s.text = MessageToUtf8(s.bytes, s.fnc1);
    s.symbologyIdentifier = SymbologyIdentifier(s.bytes, s.fnc1);
    if (s.symbologyIdentifier.empty())
        s.symbologyIdentifier = "]d1";
    const CSize size = code.GetSize();
    s.rows = size.cy;
    s.columns = size.cx;
    // The engine's corners are in the view it read: possibly mirrored, with a
    // margin and enlarged; y grows upward from the bottom row.
    CPoint corners[4];
    code.GetCorners(corners);
    // Pixel p of the view covers [p, p + 1): the given picture's pixel is the
    // one under its centre.
    const int readWidth = (width + 2 * margin) * zoom;
    const auto given = [&](int v) { return static_cast<int>(std::floor((v + 0.5) / zoom)) - margin; };
    for (int k = 0; k < 4; ++k) {
        const int vx = mirrored ? readWidth - 1 - corners[k].x : corners[k].x;
        s.corners[k] = {given(vx), height - 1 - given(corners[k].y)};
    }
    const double radians = mirrored ? std::numbers::pi - code.GetAngle() : code.GetAngle();
    s.angle = std::fmod(radians * 180.0 / std::numbers::pi + 720.0, 360.0);
    const CSize module = code.GetModuleSize();
    s.moduleWidth = module.cx / 1000.0 / zoom;
    s.moduleHeight = module.cy / 1000.0 / zoom;
    s.errorCount = code.GetErrorCount();
    int position = 0;
    int total = 0;
    code.GetSAInfo(&position, &total);
    if (total > 0)
        s.structuredAppend = StructuredAppend{position, total, code.GetCodeFileID()};
    s.mirrored = mirrored;
    s.status = code.GetError();
    s.progress = code.GetProgress();
    s.flags = flags;
    s.report = code.ReportError();
    s.figures = {module.cx / zoom, module.cy / zoom, code.GetExecTime(), code.GetAngle(),
                 s.errorCount, code.GetMinModuleSize(), code.GetContrast()};
    return s;
}

}  // namespace

ImageView ImageView::Of(const DibImage& image)
{
    ImageView v;
    if (image.IsEmpty())
        return v;
    v.top = image.TopRow();
    v.width = image.width;
    v.height = image.height;
    v.pitch = image.Pitch();
    v.bitsPerPixel = image.bitsPerPixel;
    v.palette = image.colourTable.empty() ? nullptr : image.colourTable.data();
    return v;
}

DibImage ImageView::ToDibImage() const
{
    DibImage image;
    if (!image.Create(width, height, bitsPerPixel))
        throw std::bad_alloc();
    if (bitsPerPixel <= 8) {
        const size_t entries = size_t{1} << bitsPerPixel;
        for (size_t i = 0; i < entries; ++i) {
            const auto g = static_cast<std::uint8_t>(i * 255 / (entries - 1));
            image.colourTable[i] = palette ? palette[i] : DibImage::Colour{g, g, g, 0};
        }
    }
    const size_t rowBytes = (static_cast<size_t>(width) * bitsPerPixel + 7) / 8;
    for (int y = 0; y < height; ++y)
        std::memcpy(image.Row(y), top + pitch * y, rowBytes);
    return image;
}

DibImage GreyLevels(const ImageView& image)
{
    DibImage out;
    if (!image.top || !out.Create(image.width, image.height, 8))
        return out;
    for (int i = 0; i < 256; ++i)
        out.colourTable[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                              static_cast<std::uint8_t>(i), 0};
    const int depth = image.bitsPerPixel;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* src = image.top + image.pitch * y;
        std::uint8_t* dst = out.Row(y);
        for (int x = 0; x < image.width; ++x) {
            int grey = 0;
            if (depth <= 8) {
                const int bit = depth * x;
                const int index = (src[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
                if (image.palette) {
                    const DibImage::Colour& c = image.palette[index];
                    grey = Luminance(c[0], c[1], c[2]);
                } else {
                    grey = index * 255 / ((1 << depth) - 1);
                }
            } else if (depth == 16) {
                const int v = src[2 * x] | src[2 * x + 1] << 8;     // 5-5-5 RGB
                grey = Luminance((v & 31) * 255 / 31, (v >> 5 & 31) * 255 / 31, (v >> 10 & 31) * 255 / 31);
            } else {
                const std::uint8_t* p = src + x * (depth / 8);
                grey = Luminance(p[0], p[1], p[2]);
            }
            dst[x] = static_cast<std::uint8_t>(grey);
        }
    }
    return out;
}

DibImage WithMargin(const DibImage& grey, int margin)
{
    DibImage out;
    if (grey.IsEmpty() || grey.bitsPerPixel != 8
        || !out.Create(grey.width + 2 * margin, grey.height + 2 * margin, 8))
        return out;
    out.colourTable = grey.colourTable;
    std::uint8_t light = 0;
    for (int x = 0; x < grey.width; ++x)
        light = std::max({light, grey.Row(0)[x], grey.Row(grey.height - 1)[x]});
    for (int y = 0; y < grey.height; ++y)
        light = std::max({light, grey.Row(y)[0], grey.Row(y)[grey.width - 1]});
    for (int y = 0; y < out.height; ++y)
        std::fill(out.Row(y), out.Row(y) + out.width, light);
    for (int y = 0; y < grey.height; ++y)
        std::copy(grey.Row(y), grey.Row(y) + grey.width, out.Row(y + margin) + margin);
    return out;
}

const DibImage& Reader::Source(const ImageView& image)
{
    if (source_.IsEmpty())
        source_ = image.ToDibImage();
    return source_;
}

std::optional<Reader::Shown> Reader::PictureFor(Picture picture, const ImageView& image, long long maxPixels)
{
    const long long pixels = PixelsOf(image.width, image.height);
    const auto fits = [&](long long factor, int margin) {
        return PixelsOf(image.width + 2LL * margin, image.height + 2LL * margin) * factor <= maxPixels
               && pixels > 0;
    };
    const auto shown = [](const DibImage& d, int margin, int zoom) -> std::optional<Shown> {
        if (d.IsEmpty())
            return std::nullopt;
        return Shown{ImageView::Of(d), margin, zoom};
    };
    switch (picture) {
    case Picture::AsGiven:
        return Shown{image, 0, 1};
    case Picture::Zoomed:
        // Like the desktop program, zooming enlarges only pictures of 8 bits or more.
        if (image.bitsPerPixel < 8)
            return Shown{image, 0, 1};
        if (!fits(4, 0))
            return std::nullopt;
        if (zoomed_.IsEmpty())
            zoomed_ = DoubleImage(Source(image));
        return shown(zoomed_, 0, 2);
    case Picture::Enlarged:
        // Through its grey levels, so that any depth and any palette order can be enlarged.
        if (!fits(4, 0))
            return std::nullopt;
        if (grey_.IsEmpty())
            grey_ = GreyLevels(image);
        if (enlarged_.IsEmpty())
            enlarged_ = DoubleImage(grey_);
        return shown(enlarged_, 0, 2);
    case Picture::MarginEnlarged:
    case Picture::MarginEnlargedTwice: {
        // A light margin for symbols that touch the picture's edge, then enlarged;
        // four times the size for tiny pictures only (modules of a pixel or two).
        const bool twice = picture == Picture::MarginEnlargedTwice;
        const int margin = MarginFor(image);
        if (twice && std::max(image.width, image.height) > kTinyPicture)
            return std::nullopt;
        if (!fits(twice ? 16 : 4, margin))
            return std::nullopt;
        if (grey_.IsEmpty())
            grey_ = GreyLevels(image);
        if (margined_.IsEmpty())
            margined_ = DoubleImage(WithMargin(grey_, margin));
        if (!twice)
            return shown(margined_, margin, 2);
        if (margined4_.IsEmpty() && !margined_.IsEmpty())
            margined4_ = DoubleImage(margined_);
        return shown(margined4_, margin, 4);
    }
    }
    return std::nullopt;
}

ReadResult Reader::ReadOnce(const Shown& shown, const ImageView& image, const Region& region, const ReadOptions& o)
{
    ReadResult out;
    const ImageView& v = shown.view;
    dib_.Attach(const_cast<std::uint8_t*>(v.top), v.width, v.height, static_cast<int>(v.pitch), v.bitsPerPixel);
    dib_.SetMirror(o.mirror, false);
    if (o.roi)
        dib_.SetRoi(EngineRegion(region, image.width, image.height, o.mirror, shown.margin, shown.zoom));
    // A fresh record for every read: a failed read must report nothing of another.
    CcDMCode code;
    o.Apply(code);
    std::vector<std::unique_ptr<CcDMCode>> records;
    const int flags = reader_.ReadAll(&dib_, &code, records);
    dib_.Attach(nullptr, 0, 0, 0, 0);

    out.attempts = 1;
    out.zoom = shown.zoom;
    out.margin = shown.margin;
    out.readTime = code.GetExecTime();
    // Each record answered is a decoded symbol, the first being the record's own.
    for (const std::unique_ptr<CcDMCode>& record : records) {
        if (!record)
            continue;
        Symbol s = ToSymbol(*record, dm::kFlagDecoded, o.mirror, shown.margin, shown.zoom, image.width,
                            image.height);
        const Acceptance accepted = Accept(dm::kFlagDecoded, s.bytes, s.errorCount, o);
        if (!accepted.read)
            continue;
        s.verified = accepted.verified;
        s.checked = accepted.checked;
        s.flags = flags;
        out.symbols.push_back(std::move(s));
    }
    if (out.Decoded())
        return out;
    // The failed read: its own status, nothing of the geometry of a symbol it did not read.
    const Acceptance accepted = Accept(flags, std::string(code.GetText() ? code.GetText() : "",
                                                          std::max(0, code.GetTextLen())),
                                       code.GetErrorCount(), o);
    out.refusal = accepted.refusal;
    out.status = code.GetError();
    out.progress = code.GetProgress();
    out.flags = flags;
    out.report = code.ReportError();
    out.figures = {0, 0, code.GetExecTime(), 0.0, code.GetErrorCount(), code.GetMinModuleSize(),
                   code.GetContrast()};
    out.failure = out.refusal.empty() ? out.report : out.refusal;
    return out;
}

ReadResult Reader::Read(const DibImage& image, const ReadOptions& options, Clock::time_point start)
{
    return Read(ImageView::Of(image), options, start);
}

ReadResult Reader::Read(const ImageView& image, const ReadOptions& options, Clock::time_point start)
{
    source_.Clear();
    grey_.Clear();
    zoomed_.Clear();
    enlarged_.Clear();
    margined_.Clear();
    margined4_.Clear();
    ReadResult out;
    out.width = image.width;
    out.height = image.height;
    out.bitsPerPixel = image.bitsPerPixel;
    out.attempt = "as given";

    if (!image.top || image.width < kSmallestSide || image.height < kSmallestSide) {
        out.failure = "the picture is " + std::to_string(image.width) + " x " + std::to_string(image.height)
                      + " pixels; a picture to read needs at least 2 x 2";
        return out;
    }
    if (PixelsOf(image.width, image.height) > options.maxPixels) {
        out.failure = "the picture has " + std::to_string(PixelsOf(image.width, image.height))
                      + " pixels, more than the " + std::to_string(options.maxPixels) + " allowed";
        return out;
    }
    const std::optional<Region> region = PictureRegion(options, image.width, image.height, out.warning);
    if (!region) {
        out.failure = "the region of interest lies outside the " + std::to_string(image.width) + " x "
                      + std::to_string(image.height) + " picture";
        return out;
    }

    // The time limit is the picture's: each attempt gets what is left.
    const auto timeLeft = [&]() -> int {     // milliseconds; 0 no limit, -1 none left
        if (options.timeout == 0)
            return 0;
        const auto used = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        return used < options.timeout ? static_cast<int>(options.timeout - used) : -1;
    };
    const auto read = [&](const Shown& shown, const ReadOptions& o) {
        ReadResult r = ReadOnce(shown, image, *region, o);
        r.width = out.width;
        r.height = out.height;
        r.bitsPerPixel = out.bitsPerPixel;
        r.attempts += out.attempts;
        r.readTime += out.readTime;
        r.warning = out.warning;
        return r;
    };

    const Picture given = options.zoom ? Picture::Zoomed : Picture::AsGiven;
    std::optional<Shown> first = PictureFor(given, image, options.maxPixels);
    if (!first) {
        out.warning = "the picture is too large to enlarge within the pixel budget; read as it is";
        first = Shown{image, 0, 1};
    }
    ReadOptions o = options;
    o.timeout = timeLeft();
    if (o.timeout < 0) {
        out.timedOut = true;
        out.failure = "the time limit ran out before the picture was read";
        return out;
    }
    out = read(*first, o);
    out.attempt = "as given";
    if (out.Decoded() || !options.tryHarder)
        return out;

    // What a patient user tries next: the enlarged picture (on the sample
    // photographs the quickest to succeed), smaller modules, both, the
    // enlarged picture with a margin for symbols that touch its edge, the
    // mirrored picture. The first attempt's results stand when none reads.
    static const Attempt kAttempts[] = {
        {"enlarged", 0, Picture::Enlarged, false},
        {"module size 3", 3, Picture::AsGiven, false},
        {"module size 2", 2, Picture::AsGiven, false},
        {"enlarged, module size 3", 3, Picture::Enlarged, false},
        {"enlarged, module size 2", 2, Picture::Enlarged, false},
        {"margin, enlarged, module size 3", 3, Picture::MarginEnlarged, false},
        {"margin, enlarged, module size 2", 2, Picture::MarginEnlarged, false},
        {"margin, enlarged twice, module size 3", 3, Picture::MarginEnlargedTwice, false},
        {"mirrored", 0, Picture::AsGiven, true},
        {"mirrored, module size 3", 3, Picture::AsGiven, true},
        {"mirrored, enlarged", 0, Picture::Enlarged, true},
    };
    ReadResult firstTry = out;
    for (const Attempt& a : kAttempts) {
        if (a.moduleSize && a.moduleSize >= options.moduleSize)
            continue;
        const int left = timeLeft();
        if (left < 0) {
            firstTry.timedOut = true;
            break;
        }
        o = options;
        o.timeout = left;
        if (a.moduleSize)
            o.moduleSize = a.moduleSize;
        if (a.mirror)
            o.mirror = !options.mirror;
        // With zoom every attempt reads the zoomed picture or one built from the given one.
        const Picture picture = a.picture == Picture::AsGiven ? given : a.picture;
        const std::optional<Shown> shown = PictureFor(picture, image, options.maxPixels);
        if (!shown)
            continue;
        ReadResult r = read(*shown, o);
        firstTry.attempts = r.attempts;
        firstTry.readTime = r.readTime;
        out = std::move(r);
        if (out.Decoded()) {
            out.attempt = a.name;
            return out;
        }
    }
    return firstTry;
}

ReadResult Read(const ImageView& image, const ReadOptions& options)
{
    Reader reader;
    return reader.Read(image, options);
}

ReadResult Read(const DibImage& image, const ReadOptions& options)
{
    Reader reader;
    return reader.Read(image, options);
}

}  // namespace dorvane
