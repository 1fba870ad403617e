// Makes the sample images of examples/: encodes each message with libzint,
// draws the module grid with its own geometry (module size, rotation,
// perspective, blur, noise, polarity) and saves it at the depth and in the
// format of its case, next to NAME.txt holding the message's exact bytes.
//
//   make_examples OUTPUT_FOLDER
//
// Everything is seeded, so the same program makes the same files.
#include <QFile>
#include <QImage>
#include <QString>
#include <QTransform>

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

struct Example {
    const char* name;          // file name without suffix
    const char* format;        // "png", "jpg", "bmp4" (4-bit BMP), "png1" (1-bit PNG), "png24"
    std::string message;       // bytes, ISO 8859-1
    int zintSize;              // libzint's size number, 0 = smallest square that fits
    double module;             // module size in pixels
    double angle;              // degrees, counterclockwise
    double tilt;               // perspective: how much the far side shrinks (0 = none)
    int dark, light;           // grey levels of the symbol's modules and of the ground
    double blur;               // box-blur radius in pixels, 0 = sharp
    double noise;              // standard deviation of grey noise
};

const Example kExamples[] = {
    {"hello", "png", "Hello, Dorvane!", 0, 6, 0, 0, 20, 235, 0, 0},
    {"url-rotated", "png24", "https://example.org/dorvane/read?id=20261216", 0, 5, 30, 0, 40, 220, 0.6, 3},
    {"rectangle-16x48", "png1", "RECTANGLE 16x48 OK", 30, 5, 0, 0, 0, 255, 0, 0},
    {"light-on-dark", "jpg", "INVERSE 42", 0, 7, -12, 0, 225, 35, 0.8, 4},
    {"latin1-4bit", "bmp4", "Gr\xFC\xDF" "e aus K\xF6ln", 0, 6, 90, 0, 0, 255, 0, 0},
    {"small-photo", "jpg", "LOT 2026-12-16 #0042", 0, 3.6, 8, 0.1, 60, 200, 0, 8},
};

struct Matrix {
    int rows = 0, columns = 0;
    std::vector<bool> on;
    bool At(int r, int c) const { return on[static_cast<size_t>(r) * columns + c]; }
};

bool Encode(const Example& e, Matrix& m)
{
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_DATAMATRIX;
    symbol->input_mode = DATA_MODE;
    symbol->option_2 = e.zintSize;
    symbol->option_3 = e.zintSize ? 0 : DM_SQUARE;
    const int error = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(e.message.data()),
                                      static_cast<int>(e.message.size()));
    if (error >= ZINT_ERROR) {
        std::fprintf(stderr, "%s: %s\n", e.name, symbol->errtxt);
        ZBarcode_Delete(symbol);
        return false;
    }
    m.rows = symbol->rows;
    m.columns = symbol->width;
    m.on.assign(static_cast<size_t>(m.rows) * m.columns, false);
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.columns; ++c)
            m.on[static_cast<size_t>(r) * m.columns + c] = (symbol->encoded_data[r][c >> 3] >> (c & 7)) & 1;
    ZBarcode_Delete(symbol);
    return true;
}

// Grey picture of the symbol: 4 x 4 samples per pixel through the inverse of
// the placement (rotation about the centre, then a perspective squeeze).
std::vector<double> Render(const Example& e, const Matrix& m, int& width, int& height)
{
    const double quiet = 4;                                   // modules of quiet zone
    const double w = (m.columns + 2 * quiet) * e.module, h = (m.rows + 2 * quiet) * e.module;
    const double rad = e.angle * std::acos(-1.0) / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    width = static_cast<int>(std::ceil(std::abs(w * c) + std::abs(h * s))) + 8;
    height = static_cast<int>(std::ceil(std::abs(w * s) + std::abs(h * c))) + 8;
    std::vector<double> grey(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    // Centred picture coordinates, y up.
                    double px = x + (sx + 0.5) / 4 - width / 2.0;
                    double py = height / 2.0 - (y + (sy + 0.5) / 4);
                    // Undo the rotation.
                    double u = c * px + s * py, v = -s * px + c * py;
                    // Undo the perspective: the top of the symbol is drawn narrower.
                    const double squeeze = 1.0 - e.tilt * (v / h + 0.5);
                    u /= squeeze;
                    const double col = (u + w / 2) / e.module - quiet;
                    const double row = (h / 2 - v) / e.module - quiet;
                    bool dark = false;
                    if (col >= 0 && row >= 0 && col < m.columns && row < m.rows)
                        dark = m.At(static_cast<int>(row), static_cast<int>(col));
                    sum += dark ? e.dark : e.light;
                }
            }
            grey[static_cast<size_t>(y) * width + x] = sum / 16;
        }
    }
    if (e.blur > 0) {
        const int r = std::max(1, static_cast<int>(std::lround(e.blur)));
        std::vector<double> out(grey.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                double sum = 0;
                int n = 0;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        const int xx = std::clamp(x + dx, 0, width - 1), yy = std::clamp(y + dy, 0, height - 1);
                        sum += grey[static_cast<size_t>(yy) * width + xx];
                        ++n;
                    }
                out[static_cast<size_t>(y) * width + x] = sum / n;
            }
        grey = out;
    }
    if (e.noise > 0) {
        std::mt19937 random(1216);
        std::normal_distribution<double> noise(0, e.noise);
        for (double& g : grey)
            g += noise(random);
    }
    return grey;
}

std::uint8_t Clamp(double v)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Qt writes no 4-bit BMP; this one is plain: 16 grey palette entries, rows bottom-up.
bool SaveFourBitBmp(const std::vector<double>& grey, int width, int height, const QString& path)
{
    const int stride = (width * 4 + 31) / 32 * 4, offset = 14 + 40 + 64;
    QByteArray b(offset + stride * height, '\0');
    auto put16 = [&](int at, int v) { b[at] = char(v & 0xFF); b[at + 1] = char(v >> 8 & 0xFF); };
    auto put32 = [&](int at, int v) { put16(at, v & 0xFFFF); put16(at + 2, v >> 16 & 0xFFFF); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<int>(b.size()));
    put32(10, offset);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    put16(26, 1);
    put16(28, 4);
    put32(46, 16);
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 3; ++k)
            b[54 + 4 * i + k] = char(17 * i);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int index = Clamp(grey[static_cast<size_t>(y) * width + x]) / 17;
            const int at = offset + (height - 1 - y) * stride + x / 2;
            b[at] = char(b[at] | index << (x % 2 ? 0 : 4));
        }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(b) == b.size();
}

bool Save(const Example& e, const std::vector<double>& grey, int width, int height, const QString& folder)
{
    const QString base = folder + "/" + e.name;
    const std::string format = e.format;
    if (format == "bmp4")
        return SaveFourBitBmp(grey, width, height, base + ".bmp");
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = Clamp(grey[static_cast<size_t>(y) * width + x]);
    if (format == "png1")
        return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).save(base + ".png");
    if (format == "png24") {
        // A warm paper tint, so the picture is really in colour.
        QImage colour(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int g = image.scanLine(y)[x];
                colour.setPixel(x, y, qRgb(std::min(255, g + 12), g, std::max(0, g - 18)));
            }
        return colour.save(base + ".png");
    }
    if (format == "jpg")
        return image.save(base + ".jpg", "JPEG", 80);
    return image.save(base + ".png");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_examples OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    int failures = 0;
    for (const Example& e : kExamples) {
        Matrix m;
        int width = 0, height = 0;
        if (!Encode(e, m)) {
            ++failures;
            continue;
        }
        const std::vector<double> grey = Render(e, m, width, height);
        QFile text(folder + "/" + e.name + ".txt");
        if (!Save(e, grey, width, height, folder) || !text.open(QIODevice::WriteOnly)
            || text.write(e.message.data(), static_cast<qint64>(e.message.size())) != static_cast<qint64>(e.message.size())) {
            std::fprintf(stderr, "%s: cannot write\n", e.name);
            ++failures;
            continue;
        }
        std::printf("%s: %dx%d modules, %dx%d pixels\n", e.name, m.columns, m.rows, width, height);
    }
    return failures ? 1 : 0;
}
