#include "ImageRead.h"

#include <algorithm>
#include <vector>

#include "DoubleImage.h"
#include "ImageLoader.h"

using dorvane::DibImage;

struct ImageReadSession::Attempt {
    const char* name;
    int moduleSize;     // 0: the one asked for
    bool enlarge;
    bool mirror;        // toggles the mirror asked for
};

namespace {

CRect Doubled(const CRect& r)
{
    return {2 * r.left, 2 * r.top, 2 * r.right, 2 * r.bottom};
}

}  // namespace

DibImage ExpandToEightBits(const DibImage& image)
{
    if (image.IsEmpty() || image.bitsPerPixel >= 8)
        return image;
    DibImage out;
    if (!out.Create(image.width, image.height, 8))
        return out;
    const int depth = image.bitsPerPixel;
    for (int i = 0; i < 256; ++i)
        out.colourTable[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                              static_cast<std::uint8_t>(i), 0};
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* src = image.Row(y);
        std::uint8_t* dst = out.Row(y);
        for (int x = 0; x < image.width; ++x) {
            const int bit = depth * x;
            dst[x] = static_cast<std::uint8_t>((src[bit / 8] << (bit % 8)) & (0xFF00 >> depth) & 0xFF);
        }
    }
    return out;
}

void ImageReadSession::ReadOnce(const DibImage& image, const ReaderSettings& s, ReadOutcome& out)
{
    // The same calls, in the same order, as the desktop program's Read command.
    dib_.SetMirror(s.mirror, false);
    image.AttachTo(dib_);
    if (s.roi) {
        const CRect roi = out.zoom == 2 ? Doubled(*s.roi) : *s.roi;
        if (dib_.SetRoi(roi) != 0)
            out.warning = QStringLiteral("region of interest does not fit the %1 x %2 image; reading all of it")
                              .arg(image.width)
                              .arg(image.height);
    }
    // A fresh record for every read: Initialise leaves the corners and the
    // module size of the previous read in place, and a failed read would then
    // report another image's geometry (and differ with the thread it ran on).
    CcDMCode code;
    code.Initialise(1);
    code.SetContrast(s.edgeThreshold);
    code.SetEdgeAdapt(s.adaptive);
    code.SetMinModuleSize(s.moduleSize);
    code.SetTimeout(s.timeout);
    if (!code.SetSize(s.rows, s.columns))
        code.SetAutoSize();
    code.SetErrorCorrectionFlag(s.noEcc ? 0 : 1);
    if (s.straightness > 0)
        code.SetStraight(s.straightness);
    if (s.gap > 0)
        code.SetMaxGap(s.gap);

    out.flags = reader_.Read(&dib_, &code);
    out.decoded = (out.flags & 1) != 0;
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

ReadOutcome ImageReadSession::Read(const QString& path, const ReaderSettings& settings, bool tryHarder)
{
    ReadOutcome out;
    out.path = path;
    DibImage image;
    if (dorvane::LoadImageFile(path, image, &out.loadError) != dorvane::kLoadOk)
        return out;
    out.loaded = true;
    out.width = image.width;
    out.height = image.height;
    out.bitsPerPixel = image.bitsPerPixel;

    // Like the desktop program, --zoom enlarges only pictures of 8 bits or more.
    DibImage enlarged;
    const auto enlargedImage = [&](bool anyDepth) -> const DibImage* {
        if (enlarged.IsEmpty())
            enlarged = dorvane::DoubleImage(anyDepth ? ExpandToEightBits(image) : image);
        return enlarged.IsEmpty() ? nullptr : &enlarged;
    };
    const DibImage* first = &image;
    if (settings.zoom && image.bitsPerPixel >= 8 && enlargedImage(false)) {
        first = &enlarged;
        out.zoom = 2;
    }
    out.attempt = "as given";
    ReadOnce(*first, settings, out);
    out.totalReadTime = out.readTime;
    if (out.decoded || !tryHarder)
        return out;

    // What a patient user tries next, cheapest first: smaller modules, the
    // enlarged picture (for packed pictures through their grey levels), the
    // mirrored picture. A symbol that was found and sampled but did not
    // decode is most likely mirrored, so then the mirror comes first. The
    // first attempt's results stand when none reads.
    static const Attempt kAttempts[] = {
        {"module size 3", 3, false, false},
        {"module size 2", 2, false, false},
        {"enlarged", 0, true, false},
        {"enlarged, module size 3", 3, true, false},
        {"mirrored", 0, false, true},
        {"mirrored, module size 3", 3, false, true},
        {"mirrored, enlarged", 0, true, true},
    };
    std::vector<const Attempt*> order;
    for (const Attempt& a : kAttempts)
        order.push_back(&a);
    if (out.progress >= dm::kModulesSampled)
        std::stable_partition(order.begin(), order.end(), [](const Attempt* a) { return a->mirror; });

    const ReadOutcome firstTry = out;
    const bool zoomed = first != &image;
    double totalTime = out.readTime;
    for (const Attempt* attempt : order) {
        const Attempt& a = *attempt;
        if ((a.moduleSize && a.moduleSize >= settings.moduleSize) || (a.enlarge && zoomed))
            continue;
        ReaderSettings s = settings;
        if (a.moduleSize)
            s.moduleSize = a.moduleSize;
        if (a.mirror)
            s.mirror = !settings.mirror;
        const DibImage* picture = zoomed ? first : &image;
        if (a.enlarge && !(picture = enlargedImage(true)))
            continue;
        out.zoom = picture == &image ? 1 : 2;
        ReadOnce(*picture, s, out);
        totalTime += out.readTime;
        if (out.decoded) {
            out.attempt = a.name;
            out.totalReadTime = totalTime;
            return out;
        }
    }
    out = firstTry;
    out.totalReadTime = totalTime;
    return out;
}
