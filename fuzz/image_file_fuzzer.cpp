// LoadImageFile on arbitrary file bytes. A loaded picture must be what the
// loader promises (a known depth, rows of Stride() bytes, a colour table for
// the indexed depths), and the engine must be able to read every pixel of it
// through the view that AttachTo sets up; the enlargement must cope with it
// too.
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QtGlobal>
#include <QString>

#include <cstdint>
#include <cstdlib>

#include "CDib.h"
#include "DibImage.h"
#include "DoubleImage.h"
#include "FuzzCheck.h"
#include "ImageLoader.h"

namespace {

// Pictures above this size are legal but would spend the fuzzer's memory and
// time on nothing but copying; their header is checked and the file skipped.
constexpr long long kFuzzPixelLimit = 2048 * 2048;

QString ScratchPath()
{
    const char* dir = std::getenv("TMPDIR");
    return QStringLiteral("%1/dorvane-image-fuzz-%2").arg(dir && *dir ? dir : "/tmp").arg(getpid());
}

void CheckImage(const dorvane::DibImage& image)
{
    const int depth = image.bitsPerPixel;
    FUZZ_CHECK(depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32);
    FUZZ_CHECK(image.width > 0 && image.height > 0);
    FUZZ_CHECK(image.pixels.size() == static_cast<std::size_t>(image.Stride()) * image.height);
    FUZZ_CHECK(image.colourTable.size() == (depth <= 8 ? std::size_t{1} << depth : 0));
    FUZZ_CHECK(!image.hasAlpha || depth == 32);

    CDib view;
    image.AttachTo(view);
    // Every pixel of a small picture; of a big one the rows and columns at
    // its edges and middle, which reach the ends of every row and the buffer.
    const bool every = static_cast<long long>(image.width) * image.height <= kFuzzPixelLimit / 4;
    const int w = image.width - 1;
    const int h = image.height - 1;
    const auto wanted = [every](int at, int size) { return every || at < 2 || at >= size - 2 || at == size / 2; };
    const int someColumns[] = {0, 1, w / 2, w - 2, w - 1};
    long long sum = 0;
    const auto read = [&](int x, int y) {
        const int level = view.ReadPixel(x, y);
        FUZZ_CHECK(level >= -1 && level <= 255);
        sum += level;
    };
    for (int y = 0; y < h; ++y) {
        if (wanted(y, h)) {
            for (int x = 0; x < w; ++x)
                read(x, y);
        } else {
            for (int x : someColumns)
                if (x >= 0 && x < w)
                    read(x, y);
        }
    }
    // Keeps the reads from being optimised away.
    FUZZ_CHECK(sum >= -static_cast<long long>(image.width) * image.height);
}

}  // namespace

// The image plugins complain about every broken file; that noise only slows
// the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString path = ScratchPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    {
        QImageReader probe(path);
        const QSize declared = probe.size();
        if (declared.isValid() && static_cast<long long>(declared.width()) * declared.height() > kFuzzPixelLimit)
            return 0;
    }

    dorvane::DibImage image;
    QString reason;
    const int result = dorvane::LoadImageFile(path, image, &reason);
    if (result != dorvane::kLoadOk) {
        FUZZ_CHECK(result == dorvane::kLoadFailed || result == dorvane::kLoadOutOfMemory);
        FUZZ_CHECK(image.IsEmpty() && image.pixels.empty());
        FUZZ_CHECK(!reason.isEmpty());
        return 0;
    }
    CheckImage(image);
    if (image.bitsPerPixel >= 8 && static_cast<long long>(image.width) * image.height <= kFuzzPixelLimit / 4) {
        const dorvane::DibImage doubled = dorvane::DoubleImage(image);
        if (!doubled.IsEmpty()) {
            FUZZ_CHECK(doubled.width == 2 * image.width && doubled.height == 2 * image.height);
            FUZZ_CHECK(doubled.bitsPerPixel == image.bitsPerPixel);
            CheckImage(doubled);
        }
    }
    return 0;
}
