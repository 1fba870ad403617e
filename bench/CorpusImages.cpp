/*
 * Loads every PNG found under a folder, recursively, as a BenchImage when the program is built
 * with Qt; without Qt, LoadCorpus returns an empty list. Each file is converted to 8-bit grey,
 * copied row by row into a zero-padded buffer, and given its expected message from a sidecar file
 * through ReadExpected. The list is sorted by relative path, so its order does not depend on the
 * order of directory iteration.
 */
#include "CorpusImages.h"

#ifdef DORVANE_BENCH_HAVE_QT

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cstring>

namespace dmbench {

namespace {

std::string ReadExpected(const QFileInfo& png)
{
    // The .txt file is tried before the .bin file, and the first that opens wins. completeBaseName
    // keeps everything before the last dot, so a.b.png looks for a.b.txt. If neither file opens,
    // the result is empty, which means no symbol is expected.
    for (const char* suffix : {".txt", ".bin"}) {
        QFile file(png.path() + "/" + png.completeBaseName() + suffix);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
        }
    }
    return {};
}

}  // namespace

std::vector<BenchImage> LoadCorpus(const std::string& folder)
{
    std::vector<BenchImage> images;
    QDirIterator it(QString::fromStdString(folder), {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Files QImage cannot read give a null image and are skipped.
        const QImage grey = QImage(info.filePath()).convertToFormat(QImage::Format_Grayscale8);
        if (grey.isNull())
            continue;
        BenchImage image;
        image.name = QDir(QString::fromStdString(folder)).relativeFilePath(info.filePath()).toStdString();
        image.width = grey.width();
        image.height = grey.height();
        // The stride is the width rounded up to a multiple of 4: 641 becomes 644. The padding
        // bytes stay zero from the assign.
        image.stride = (grey.width() + 3) / 4 * 4;
        image.pixels.assign(static_cast<size_t>(image.stride) * static_cast<size_t>(image.height), 0);
        // Only width bytes are copied per row, because QImage's own scan lines may be padded
        // differently.
        for (int y = 0; y < image.height; ++y)
            std::memcpy(image.pixels.data() + static_cast<size_t>(y) * image.stride, grey.constScanLine(y),
                        static_cast<size_t>(image.width));
        image.expected = ReadExpected(info);
        images.push_back(std::move(image));
    }
    std::sort(images.begin(), images.end(), [](const BenchImage& a, const BenchImage& b) { return a.name < b.name; });
    return images;
}

}  // namespace dmbench

#else

namespace dmbench {
// Without Qt there is nothing to load, so the list is always empty.
std::vector<BenchImage> LoadCorpus(const std::string&)
{
    return {};
}
}  // namespace dmbench

#endif
