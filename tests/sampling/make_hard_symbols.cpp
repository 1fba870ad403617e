// Writes the hard rendered pictures (tilted, sheared, blurred, faint,
// borderless, small modules) as NAME.png with the message in NAME.txt, for
// comparing readers on them: make_hard_symbols FOLDER [COUNT [FIRST_SEED]].
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "HardSymbols.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_hard_symbols FOLDER [COUNT [FIRST_SEED]]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int count = argc > 2 ? std::atoi(argv[2]) : 120;
    const unsigned first = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 5000u;
    if (!QDir().mkpath(folder))
        return 1;
    for (int i = 0; i < count; ++i) {
        const unsigned seed = first + static_cast<unsigned>(i);
        const dmtest::HardSymbol hard = dmtest::MakeHardSymbol(seed);
        const dmtest::PixelBuffer& p = hard.picture.pixels;
        QImage image(p.width, p.height, QImage::Format_Grayscale8);
        // The buffer is 8-bit and top-down: rows copy straight across.
        for (int y = 0; y < p.height; ++y)
            std::copy_n(p.bytes.data() + static_cast<size_t>(y) * p.stride, p.width, image.scanLine(y));
        const QString base = QStringLiteral("%1/%2-%3").arg(folder, dmtest::HardKindName(hard.kind)).arg(seed);
        QFile text(base + ".txt");
        if (!image.save(base + ".png") || !text.open(QIODevice::WriteOnly) ||
            text.write(hard.text.data(), static_cast<qint64>(hard.text.size())) != static_cast<qint64>(hard.text.size()))
            return 1;
    }
    return 0;
}
