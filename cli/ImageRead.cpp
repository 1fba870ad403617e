#include "ImageRead.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <vector>

#include "DoubleImage.h"
#include "ImageLoader.h"
#include "Inputs.h"
#include "PixelBudget.h"
#include "ReadAcceptance.h"
#include "StatusCodes.h"

using dorvane::DibImage;

// One try of --try-harder: which picture, which minimum module size, mirrored or not.
struct ImageReadSession::Attempt {
    const char* name;
    int moduleSize;     // 0: the one asked for
    Picture picture;
    bool mirror;        // toggles the mirror asked for
};

namespace {

constexpr int kTinyPicture = 200;   // pixels along the longer side

// The region in the coordinates of a picture with a margin, enlarged; a value
// that would not fit an int becomes one the image view refuses.
CRect Transformed(const CRect& r, int margin, int zoom)
{
    const auto map = [&](int v) {
        const long long t = (static_cast<long long>(v) + margin) * zoom;
        return static_cast<int>(std::clamp<long long>(t, -1, std::numeric_limits<int>::max()));
    };
    return {map(r.left), map(r.top), map(r.right), map(r.bottom)};
}

int Luminance(int blue, int green, int red)
{
    return (blue + green + red) / 3;    // the grey level the engine reads from colour bytes
}

}  // namespace

DibImage GreyLevels(const DibImage& image)
{
    DibImage out;
    if (image.IsEmpty() || !out.Create(image.width, image.height, 8))
        return out;
    for (int i = 0; i < 256; ++i)
        out.colourTable[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                              static_cast<std::uint8_t>(i), 0};
    const int depth = image.bitsPerPixel;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* src = image.Row(y);
        std::uint8_t* dst = out.Row(y);
        for (int x = 0; x < image.width; ++x) {
            int grey = 0;
            if (depth <= 8) {
                const int bit = depth * x;
                const int index = (src[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
                const DibImage::Colour& c = image.colourTable[index];
                grey = Luminance(c[0], c[1], c[2]);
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

void ImageReadSession::ReadOnce(const DibImage& image, const ReaderSettings& s, ReadOutcome& out, int effort)
{
    // The same calls, in the same order, as the desktop program's Read command.
    dib_.SetMirror(s.mirror, false);
    out.mirrored = s.mirror;
    image.AttachTo(dib_);
    if (s.roi) {
        const CRect roi = Transformed(*s.roi, out.margin, out.zoom);
        if (dib_.SetRoi(roi) != 0)
            out.warning = QStringLiteral("region of interest does not fit the %1 x %2 image; reading all of it")
                              .arg(image.width)
                              .arg(image.height);
    }
    // A fresh record for every read: Initialise leaves the corners and the
    // module size of the previous read in place, and a failed read would then
    // report another image's geometry (and differ with the thread it ran on).
    CcDMCode code;
    s.Apply(code, effort);
    std::vector<std::unique_ptr<CcDMCode>> symbols;
    const int flags = reader_.ReadAll(&dib_, &code, symbols);
    TakeAllResults(flags, code, symbols, s, out);
}

namespace {

void TakeSymbol(const CcDMCode& code, SymbolOutcome& out)
{
    out.text.clear();
    if (const char* text = code.GetText(); text && code.GetTextLen() > 0)
        out.text.assign(text, static_cast<size_t>(code.GetTextLen()));
    out.status = code.GetError();
    out.progress = code.GetProgress();
    out.report = code.ReportError();
    out.symbolSize = code.GetSize();
    code.GetCorners(out.corners);
    out.angle = code.GetAngle();
    out.moduleSize = code.GetModuleSize();
    out.errorCount = code.GetErrorCount();
    out.readTime = code.GetExecTime();
    out.saPosition = out.saTotal = 0;
    code.GetSAInfo(&out.saPosition, &out.saTotal);
    out.fileId = code.GetCodeFileID();
    out.fnc1 = code.GetFNC1();
    out.figures = {out.moduleSize.cx, out.moduleSize.cy, out.readTime, out.angle,
                   out.errorCount, code.GetMinModuleSize(), code.GetContrast()};
}

void Judge(int flags, const ReaderSettings& settings, SymbolOutcome& symbol)
{
    const Acceptance accepted = Accept(flags, symbol, settings);
    symbol.decoded = accepted.read;
    symbol.verified = accepted.verified;
    symbol.refusal = accepted.refusal;
}

}  // namespace

void TakeResults(int flags, const CcDMCode& code, ReadOutcome& out)
{
    out.flags = flags;
    ++out.attempts;
    TakeSymbol(code, out);
    out.decoded = (flags & dm::kFlagDecoded) != 0;
    out.verified = false;
    out.refusal.clear();
}

void TakeAllResults(int flags, const CcDMCode& code, const std::vector<std::unique_ptr<CcDMCode>>& symbols,
                    const ReaderSettings& settings, ReadOutcome& out)
{
    TakeResults(flags, code, out);
    Judge(flags, settings, out);
    out.moreSymbols.clear();
    // Each record answered is a decoded symbol, the first being the record's own.
    std::vector<SymbolOutcome> accepted;
    for (const std::unique_ptr<CcDMCode>& record : symbols) {
        if (!record)
            continue;
        SymbolOutcome symbol;
        TakeSymbol(*record, symbol);
        Judge(dm::kFlagDecoded, settings, symbol);
        if (symbol.decoded)
            accepted.push_back(std::move(symbol));
    }
    if (accepted.empty())
        return;
    static_cast<SymbolOutcome&>(out) = std::move(accepted.front());
    out.moreSymbols.assign(std::make_move_iterator(accepted.begin() + 1), std::make_move_iterator(accepted.end()));
}

std::vector<ReadOutcome> EachSymbol(const ReadOutcome& outcome)
{
    std::vector<ReadOutcome> each(1, outcome);
    each.front().moreSymbols.clear();
    if (!outcome.decoded)
        return each;
    for (const SymbolOutcome& symbol : outcome.moreSymbols) {
        each.push_back(each.front());
        static_cast<SymbolOutcome&>(each.back()) = symbol;
    }
    return each;
}

const DibImage* ImageReadSession::PictureFor(Picture picture, const DibImage& image, int& margin, int& zoom)
{
    margin = 0;
    zoom = 1;
    switch (picture) {
    case Picture::AsLoaded:
        return &image;
    case Picture::Zoomed:
        // Like the desktop program, --zoom enlarges only pictures of 8 bits or more.
        if (image.bitsPerPixel < 8)
            return &image;
        if (zoomed_.IsEmpty())
            zoomed_ = dorvane::DoubleImage(image);
        zoom = zoomed_.IsEmpty() ? 1 : 2;
        return zoomed_.IsEmpty() ? &image : &zoomed_;
    case Picture::Enlarged:
        // Through its grey levels, so that any depth and any palette order can be enlarged.
        if (enlarged_.IsEmpty())
            enlarged_ = dorvane::DoubleImage(GreyLevels(image));
        zoom = 2;
        return enlarged_.IsEmpty() ? nullptr : &enlarged_;
    case Picture::MarginEnlarged:
        // A light margin for symbols that touch the picture's edge, then enlarged.
        margin = std::max(8, std::min(image.width, image.height) / 8);
        if (margined_.IsEmpty())
            margined_ = dorvane::DoubleImage(WithMargin(GreyLevels(image), margin));
        zoom = 2;
        return margined_.IsEmpty() ? nullptr : &margined_;
    case Picture::MarginEnlargedTwice:
        // For tiny pictures only (modules of a pixel or two): four times the size.
        if (std::max(image.width, image.height) > kTinyPicture)
            return nullptr;
        margin = std::max(8, std::min(image.width, image.height) / 8);
        if (margined_.IsEmpty())
            margined_ = dorvane::DoubleImage(WithMargin(GreyLevels(image), margin));
        if (margined4_.IsEmpty())
            margined4_ = dorvane::DoubleImage(margined_);
        zoom = 4;
        return margined4_.IsEmpty() ? nullptr : &margined4_;
    }
    return nullptr;
}

ReadOutcome ImageReadSession::Read(const std::string& path, const ReaderSettings& settings, bool tryHarder)
{
    ReadOutcome out;
    out.path = path;
    QByteArray bytes;
    const bool standardInput = path == kStandardInput;
    const int loaded = standardInput ? dorvane::ReadStreamBytes(STDIN_FILENO, bytes, &out.loadError)
                                     : dorvane::ReadFileBytes(path, bytes, &out.loadError);
    if (loaded != dorvane::kLoadOk)
        return out;

    dorvane::LoadLimits limits;
    if (!standardInput) {
        const std::string suffix = std::filesystem::path(path).extension().native();
        limits.formatHint = QByteArray::fromStdString(suffix.empty() ? suffix : suffix.substr(1)).toLower();
    }
    // The picture's pixels count against the run's budget from before they
    // are decoded until the read ends.
    PixelBudget::Share share;
    if (budget_) {
        limits.maxPixels = budget_->Total();
        limits.admit = [&](long long pixels) {
            share = budget_->Take(pixels);
            return QString();
        };
    }
    DibImage image;
    if (dorvane::LoadImageData(std::move(bytes), image, &out.loadError, limits) != dorvane::kLoadOk)
        return out;
    ReadPicture(image, settings, tryHarder, out);
    return out;
}

ReadOutcome ImageReadSession::ReadImage(const DibImage& image, const ReaderSettings& settings, bool tryHarder)
{
    ReadOutcome out;
    ReadPicture(image, settings, tryHarder, out);
    return out;
}

void ImageReadSession::ReadPicture(const DibImage& image, const ReaderSettings& settings, bool tryHarder,
                                   ReadOutcome& out)
{
    zoomed_.Clear();
    enlarged_.Clear();
    margined_.Clear();
    margined4_.Clear();
    out.loaded = true;
    out.width = image.width;
    out.height = image.height;
    out.bitsPerPixel = image.bitsPerPixel;

    // --timeout is the limit for the image: each attempt gets what is left.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto timeLeft = [&]() -> int {     // milliseconds; 0 no limit, -1 none left
        if (settings.timeout == 0)
            return 0;
        const auto used = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        return used < settings.timeout ? static_cast<int>(settings.timeout - used) : -1;
    };

    // Trying harder includes the engine's second, slower look at symbols it
    // finds but cannot sample (effort 1; the higher efforts have it too).
    int effort = std::max(0, settings.effort);
    if (tryHarder && !settings.noFallback)
        effort = std::max(effort, 1);
    const Picture given = settings.zoom ? Picture::Zoomed : Picture::AsLoaded;
    out.attempt = "as given";
    const DibImage* first = PictureFor(given, image, out.margin, out.zoom);
    ReadOnce(*first, settings, out, effort);
    out.totalReadTime = out.readTime;
    if (out.decoded || !tryHarder)
        return;

    // What a patient user tries next: the enlarged picture (on the sample
    // photographs the quickest to succeed), smaller modules, both, the
    // enlarged picture with a margin for symbols that touch its edge, the
    // mirrored picture. The first attempt's results stand
    // when none reads.
    static const Attempt kAttempts[] = {
        {"enlarged", 0, Picture::Enlarged, false},
        {"module size 3", 3, Picture::AsLoaded, false},
        {"module size 2", 2, Picture::AsLoaded, false},
        {"enlarged, module size 3", 3, Picture::Enlarged, false},
        {"enlarged, module size 2", 2, Picture::Enlarged, false},
        {"margin, enlarged, module size 3", 3, Picture::MarginEnlarged, false},
        {"margin, enlarged, module size 2", 2, Picture::MarginEnlarged, false},
        {"margin, enlarged twice, module size 3", 3, Picture::MarginEnlargedTwice, false},
        {"mirrored", 0, Picture::AsLoaded, true},
        {"mirrored, module size 3", 3, Picture::AsLoaded, true},
        {"mirrored, enlarged", 0, Picture::Enlarged, true},
    };
    const ReadOutcome firstTry = out;
    double totalTime = out.readTime;
    bool timedOut = false;
    for (const Attempt& a : kAttempts) {
        if (a.moduleSize && a.moduleSize >= settings.moduleSize)
            continue;
        const int left = timeLeft();
        if (left < 0) {
            timedOut = true;
            break;
        }
        ReaderSettings s = settings;
        s.timeout = left;
        if (a.moduleSize)
            s.moduleSize = a.moduleSize;
        if (a.mirror)
            s.mirror = !settings.mirror;
        // With --zoom every attempt reads the zoomed picture or one built from the file.
        const Picture picture = a.picture == Picture::AsLoaded ? given : a.picture;
        const DibImage* p = PictureFor(picture, image, out.margin, out.zoom);
        if (!p)
            continue;
        ReadOnce(*p, s, out, effort);
        totalTime += out.readTime;
        if (out.decoded) {
            out.attempt = a.name;
            out.totalReadTime = totalTime;
            return;
        }
    }
    const int attempts = out.attempts;
    out = firstTry;
    out.attempts = attempts;
    out.totalReadTime = totalTime;
    out.timedOut = timedOut;
}
