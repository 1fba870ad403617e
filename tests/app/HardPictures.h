// Pictures the classic chain finds hard and the photo reader reads: modules
// of 2 and 3 pixels, an extension (DMRE) size upright and turned, two symbols
// in one picture, a blurred JPEG photo under uneven light, low contrast.
#pragma once

#include <QImage>
#include <QString>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "TestImages.h"
#include "support/PhotoRenderer.h"
#include "support/PixelBuffer.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"

namespace hard {

// The symbol builder's size index of the first extension size, 8 x 48 (its
// table: the 30 ECC200 sizes, then the extension sizes).
constexpr int kDmre8x48 = 30;

struct Picture {
    QString name;                    // file name, its suffix the format written
    std::vector<std::string> texts;  // every symbol's text
};

inline QImage ToQImage(const dmtest::PixelBuffer& packed)
{
    QImage image(packed.width, packed.height, QImage::Format_Grayscale8);
    for (int y = 0; y < packed.height; ++y)
        std::memcpy(image.scanLine(y), packed.bytes.data() + size_t(y) * size_t(packed.stride), size_t(packed.width));
    return image;
}

inline QImage Rendered(const std::string& text, int sizeIndex, dmtest::RenderOptions options)
{
    options.rowOrder = dmtest::RowOrder::TopDown;
    return ToQImage(dmtest::RenderSymbol(dmtest::BuildAsciiSymbol(text, sizeIndex).modules, options).pixels);
}

// Symbols painted side by side on a light ground, each in a cell of its own.
inline dmtest::GreyImage Painted(const std::vector<std::string>& texts, double module, double degrees, int cell,
                                 int dark = 25, int light = 230)
{
    dmtest::GreyImage grey(cell * int(texts.size()), cell, float(light));
    for (size_t i = 0; i < texts.size(); ++i) {
        const dmtest::BuiltSymbol symbol = dmtest::BuildAsciiSymbol(texts[i]);
        dmtest::PaintOptions o;
        o.corners = dmtest::PlaceSymbol(symbol.modules, {(double(i) + 0.5) * cell, 0.5 * cell}, module,
                                        degrees + 20.0 * double(i));
        o.darkLevel = dark;
        o.lightLevel = light;
        dmtest::PaintSymbol(grey, symbol.modules, o);
    }
    return grey;
}

// The ten pictures, written into images' folder.
inline std::vector<Picture> Write(TestImages& images)
{
    using dmtest::RenderOptions;
    const int dmre8x48 = kDmre8x48;
    std::vector<Picture> out;
    auto render = [&](const QString& name, const std::string& text, int sizeIndex, RenderOptions o) {
        images.Save(name, Rendered(text, sizeIndex, o));
        out.push_back({name, {text}});
    };
    RenderOptions two;
    two.moduleSize = 2;
    two.quietZone = 4;
    render(QStringLiteral("modules-2px.png"), "TWO PIXELS", -1, two);
    two.rotationDegrees = 30;
    render(QStringLiteral("modules-2px-turned.png"), "TWO TURNED", -1, two);
    RenderOptions three;
    three.moduleSize = 3;
    three.quietZone = 4;
    three.rotationDegrees = 15;
    render(QStringLiteral("modules-3px.png"), "THREE PIXELS 3", -1, three);
    three.blurSigma = 0.8;
    three.noiseSigma = 6;
    render(QStringLiteral("modules-3px-blurred.png"), "THREE BLURRED", -1, three);
    RenderOptions dmre;
    dmre.moduleSize = 6;
    dmre.quietZone = 4;
    render(QStringLiteral("dmre-8x48.png"), "DMRE 8 BY 48", dmre8x48, dmre);
    dmre.rotationDegrees = 45;
    render(QStringLiteral("dmre-8x48-turned.png"), "DMRE TURNED", dmre8x48, dmre);
    RenderOptions low;
    low.moduleSize = 5;
    low.quietZone = 4;
    low.rotationDegrees = 8;
    low.darkLevel = 105;
    low.lightLevel = 150;
    render(QStringLiteral("low-contrast.png"), "LOW CONTRAST", -1, low);
    RenderOptions slanted;
    slanted.quietZone = 4;
    slanted.corners = std::array<dmtest::Point2, 4>{
        dmtest::Point2{30, 150}, dmtest::Point2{40, 30}, dmtest::Point2{150, 40}, dmtest::Point2{160, 140}};
    slanted.width = 200;
    slanted.height = 190;
    render(QStringLiteral("perspective.png"), "SLANTED VIEW", -1, slanted);

    // Two symbols in one picture.
    const std::vector<std::string> pair = {"FIRST OF TWO", "SECOND OF TWO"};
    images.Save(QStringLiteral("two-symbols.png"),
                ToQImage(dmtest::PackPixels(Painted(pair, 5, 10, 200), 8, dmtest::RowOrder::TopDown)));
    out.push_back({QStringLiteral("two-symbols.png"), pair});

    // A photograph: light falling off across the picture, blurred, noisy, JPEG.
    dmtest::GreyImage photo = Painted({"PHOTO 2026"}, 7, 25, 260, 40, 210);
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x)
            photo.At(x, y) *= float(0.65 + 0.35 * double(x + y) / double(photo.width + photo.height));
    dmtest::GaussianBlur(photo, 1.2);
    dmtest::AddGaussianNoise(photo, 4, 7);
    const QImage jpeg = ToQImage(dmtest::PackPixels(photo, 8, dmtest::RowOrder::TopDown));
    jpeg.save(images.Path(QStringLiteral("photo.jpg")), "JPEG", 80);
    out.push_back({QStringLiteral("photo.jpg"), {"PHOTO 2026"}});
    return out;
}

}  // namespace hard
