// Prints the text and position of every Data Matrix symbol in an image file.
#include <QImage>
#include <iostream>

#include "Reader.h"

int main(int argc, char** argv)
{
    const QImage image = QImage(argc > 1 ? argv[1] : "hello.png").convertToFormat(QImage::Format_Grayscale8);
    const dorvane::ImageView view{image.constBits(), image.width(), image.height(), image.bytesPerLine()};
    const dorvane::ReadResult result = dorvane::Read(view, dorvane::ReadOptions{});
    for (const dorvane::Symbol& s : result.symbols)
        std::cout << s.text << " at (" << s.corners[1].x << ", " << s.corners[1].y << ")\n";
    if (!result.Decoded())
        std::cerr << "no symbol read: " << result.failure << "\n";
    return result.Decoded() ? 0 : 1;
}
