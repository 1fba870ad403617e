// How many symbols each reader reads, and how many wrong texts it gives, on
// the kinds of pictures photographs and scans give: symbols touching the
// picture's border, ink spread and loss, bent symbols, symbols of 2 x 2 and
// 4 x 4 regions under tilt and bend, small modules, motion blur, JPEG at
// quality 40, the extension sizes, several symbols in one picture, clean
// symbols as the control, and direct part marks (dot peen, etching, ink-jet
// dots on textured surfaces). Every picture comes from the test renderer with
// a fixed seed; the readers are the engine with its defaults (effort 0), the
// engine as dmread reads (effort 2, strict, every symbol), the zxing-cpp this
// build links (all symbols) and, with --dmtx, libdmtx (its first symbol). See
// bench/README.md.
//
//   photoclasses [--count N] [--seed S] [--class TEXT] [--only K] [--write DIR] [--list] [--markdown] [--dmtx]
#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "CDib.h"
#include "CcDMCode.h"
#include "CcDMRead.h"
#include "PartMarkScenes.h"
#include "PeerReadAll.h"
#include "Readers.h"
#include "decoding/SymbolTable.h"
#include "support/DmreadReads.h"
#include "support/PhotoRenderer.h"
#include "support/RandomScenes.h"
#include "support/SizeAttributes.h"
#include "support/SymbolBuilder.h"

using namespace dmtest;

namespace {

// One picture: the pixels every reader gets and the texts painted in it.
struct Scene {
    PixelBuffer bytes;
    std::vector<std::string> texts;
    std::string description;
};

// How one symbol is painted on a picture of its own.
struct Look {
    int sizeIndex = 0;
    double module = 5;        // pixels
    double degrees = 0;
    bool mirror = false;
    Polarity polarity = Polarity::DarkOnLight;
    double keystone = 0;      // the side between corners 2 and 3 shrinks by this share
    double bend = 0;          // degrees, half the arc on the cylinder
    double tilt = 0;          // degrees the cylinder is seen off square-on, along its axis
    double spread = 0;        // share of a module; negative: ink loss
    double quiet = 3;         // modules of quiet zone; the picture's border may come sooner
    // Sides of the picture that the quiet zone reaches (left, bottom, right,
    // top as GreyImage counts): there the picture ends after `quiet` modules.
    bool touches[4] = {false, false, false, false};
    double blur = 0.5;
    double noise = 2;
    double motion = 0;        // pixels
    bool jpeg = false;
    bool binary = false;      // stored in two levels (a 1-bit scan)
};

// Symbols no larger than this many pixels across, to keep pictures of the
// largest sizes at a size the readers meet in practice.
constexpr double kLargestSide = 480;

int RandomSize(std::mt19937& rng, int first, int count)
{
    return first + static_cast<int>(rng() % static_cast<unsigned>(count));
}

int RandomSizeWithRegions(std::mt19937& rng, int regions)
{
    std::vector<int> sizes;
    for (int i = 0; i < kEcc200SizeCount; ++i)
        if (dm::RegionsDown(Attributes(i)) == regions && dm::RegionsAcross(Attributes(i)) == regions)
            sizes.push_back(i);
    return sizes[rng() % sizes.size()];
}

double ModuleFor(std::mt19937& rng, int sizeIndex, double lo, double hi)
{
    const dm::SymbolAttributes& a = Attributes(sizeIndex);
    return std::min(Uniform(rng, lo, hi), std::max(lo, kLargestSide / std::max(a.rows, a.columns)));
}

// JPEG at this quality and back, in memory, as a camera or a web page stores the picture.
void JpegRoundTrip(PixelBuffer& bytes, int quality)
{
    const QImage image(bytes.bytes.data(), bytes.width, bytes.height, bytes.stride, QImage::Format_Grayscale8);
    QByteArray stored;
    QBuffer buffer(&stored);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", quality)) {
        std::fprintf(stderr, "photoclasses: Qt cannot write JPEG\n");
        std::exit(1);
    }
    const QImage back = QImage::fromData(stored, "JPEG").convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < bytes.height; ++y)
        std::memcpy(bytes.bytes.data() + static_cast<size_t>(y) * bytes.stride, back.constScanLine(y),
                    static_cast<size_t>(bytes.width));
}

std::string Describe(const Look& k)
{
    const dm::SymbolAttributes& a = Attributes(k.sizeIndex);
    char text[240];
    std::snprintf(text, sizeof text, "%dx%d module %.2f turn %.0f%s%s", a.rows, a.columns, k.module, k.degrees,
                  k.mirror ? " mirrored" : "", k.polarity == Polarity::LightOnDark ? " light-on-dark" : "");
    std::string d = text;
    const std::pair<const char*, double> extras[] = {
        {"keystone", k.keystone}, {"bend", k.bend}, {"seen off-axis", k.tilt}, {"spread", k.spread},
        {"blur track", k.motion}};
    for (const auto& [name, value] : extras)
        if (value != 0) {
            std::snprintf(text, sizeof text, ", %s %.2f", name, value);
            d += text;
        }
    return d;
}

Scene PaintOne(std::mt19937& rng, const Look& k)
{
    Scene scene;
    scene.texts.push_back(RandomText(rng, DataCapacity(k.sizeIndex)));
    const ModuleMatrix m = BuildAsciiSymbol(scene.texts.back(), k.sizeIndex).modules;
    PaintOptions o;
    o.corners = PlaceSymbol(m, {0, 0}, k.module, k.degrees, k.mirror);
    ShrinkFarSide(o.corners, k.keystone);
    o.bendDegrees = k.bend;
    o.viewTiltDegrees = k.tilt;
    o.inkSpread = k.spread;
    o.polarity = k.polarity;
    o.quietZone = k.quiet;
    const double margin = std::max(k.quiet, 3.0) * k.module + 6;
    CanvasGaps gaps;
    double* sides[4] = {&gaps.left, &gaps.bottom, &gaps.right, &gaps.top};
    for (int s = 0; s < 4; ++s)
        *sides[s] = k.touches[s] ? k.quiet * k.module : margin;
    // The picture's ground is the symbol's own (its quiet zone colour).
    const int ground = k.polarity == Polarity::LightOnDark ? o.darkLevel : o.lightLevel;
    GreyImage canvas = CanvasAround(o.corners, gaps, static_cast<float>(ground));
    PaintSymbol(canvas, m, o);
    GaussianBlur(canvas, k.blur);
    MotionBlur(canvas, k.motion, Uniform(rng, 0, 180));
    AddGaussianNoise(canvas, k.noise, static_cast<std::uint32_t>(rng()));
    scene.bytes = GreyBytes(canvas);
    if (k.jpeg)
        JpegRoundTrip(scene.bytes, 40);
    if (k.binary)
        for (std::uint8_t& b : scene.bytes.bytes)
            b = b < 128 ? 0 : 255;
    scene.description = Describe(k);
    return scene;
}

// A symbol of any of the 30 sizes at any turn, 4 to 7 pixel modules.
Look Ordinary(std::mt19937& rng)
{
    Look k;
    k.sizeIndex = RandomSize(rng, 0, kEcc200SizeCount);
    k.module = ModuleFor(rng, k.sizeIndex, 4, 7);
    k.degrees = Uniform(rng, 0, 360);
    return k;
}

// Touching `sides` adjacent sides of the picture (1 or 2) with a quiet zone
// of `quiet` modules there; the symbol lies square to the border.
Scene AtTheBorder(std::mt19937& rng, double quiet, int sides)
{
    Look k = Ordinary(rng);
    k.degrees = 90.0 * static_cast<int>(rng() % 4) + Uniform(rng, -1, 1);
    k.quiet = quiet;
    const int first = static_cast<int>(rng() % 4);
    for (int s = 0; s < sides; ++s)
        k.touches[(first + s) % 4] = true;
    Scene scene = PaintOne(rng, k);
    const char* names[4] = {"left", "bottom", "right", "top"};
    scene.description += std::string(", touches ") + names[first] + (sides > 1 ? std::string("+") + names[(first + 1) % 4] : "");
    return scene;
}

Scene Regions(std::mt19937& rng, int regions, bool bent)
{
    Look k;
    k.sizeIndex = RandomSizeWithRegions(rng, regions);
    k.module = ModuleFor(rng, k.sizeIndex, 3, 6);
    k.degrees = Uniform(rng, 0, 360);
    k.keystone = bent ? Uniform(rng, 0, 0.1) : Uniform(rng, 0.1, 0.3);
    k.bend = bent ? Uniform(rng, 20, 45) : 0;
    return PaintOne(rng, k);
}

// Dark modules wider (sign 1) or narrower (sign -1) by 10 to 35 % of a module.
Scene Ink(std::mt19937& rng, double sign)
{
    Look k = Ordinary(rng);
    k.spread = sign * Uniform(rng, 0.10, 0.35);
    k.blur = 0.6;
    return PaintOne(rng, k);
}

// The finished picture of a scene painted on a canvas of its own: lightly
// blurred, with noise, in the bytes the readers get.
void Develop(Scene& scene, GreyImage& canvas, double blur, double noise, std::mt19937& rng)
{
    GaussianBlur(canvas, blur);
    AddGaussianNoise(canvas, noise, static_cast<std::uint32_t>(rng()));
    scene.bytes = GreyBytes(canvas);
}

// Up to ten symbols of mixed sizes (up to 48 modules across), turns,
// polarities and mirror images in a grid of cells.
Scene Several(std::mt19937& rng)
{
    std::vector<int> sizes;
    for (int i = 0; i < kEcc200SizeCount; ++i)
        if (std::max(Attributes(i).rows, Attributes(i).columns) <= 48)
            sizes.push_back(i);
    const int count = 2 + static_cast<int>(rng() % 9);
    const int across = static_cast<int>(std::ceil(std::sqrt(count))), down = (count + across - 1) / across;
    const double cell = 260;
    GreyImage canvas(static_cast<int>(across * cell), static_cast<int>(down * cell), 230);
    Scene scene;
    scene.description = std::to_string(count) + " symbols:";
    for (int i = 0; i < count; ++i) {
        const int sizeIndex = sizes[rng() % sizes.size()];
        // A numbered text: no two symbols of a picture say the same.
        scene.texts.push_back(std::to_string(i) + RandomText(rng, DataCapacity(sizeIndex) - 1));
        const ModuleMatrix m = BuildAsciiSymbol(scene.texts.back(), sizeIndex).modules;
        const double diagonal = std::hypot(m.rows + 4, m.columns + 4);
        const double module = std::min(Uniform(rng, 3, 6), 0.95 * cell / diagonal);
        PaintOptions o;
        const Point2 centre{(i % across + 0.5) * cell, (i / across + 0.5) * cell};
        const double degrees = Uniform(rng, 0, 360);
        const bool mirror = rng() % 5 == 0;
        o.corners = PlaceSymbol(m, centre, module, degrees, mirror);
        o.polarity = rng() % 3 == 0 ? Polarity::LightOnDark : Polarity::DarkOnLight;
        PaintSymbol(canvas, m, o);
        Look k;
        k.sizeIndex = sizeIndex, k.module = module, k.degrees = degrees, k.mirror = mirror, k.polarity = o.polarity;
        scene.description += " [" + Describe(k) + "]";
    }
    Develop(scene, canvas, 0.5, 2, rng);
    return scene;
}

// A symbol on a bottle or tube photographed at an angle: bent around the
// cylinder and seen 20 to 60 degrees off square-on along its axis, so that
// its rows show as arcs (conics), with a little perspective besides.
Scene CurvedOffAxis(std::mt19937& rng)
{
    Look k = Ordinary(rng);
    k.bend = Uniform(rng, 10, 25);
    k.tilt = Uniform(rng, 20, 60) * (rng() % 2 ? 1 : -1);
    k.keystone = Uniform(rng, 0, 0.1);
    return PaintOne(rng, k);
}

// Symbols of 2 x 2 (4 x 4) regions under perspective and a bend at once,
// the cylinder seen up to 30 degrees off square-on.
Scene RegionsPerspectiveBend(std::mt19937& rng, int regions)
{
    Look k;
    k.sizeIndex = RandomSizeWithRegions(rng, regions);
    k.module = ModuleFor(rng, k.sizeIndex, 3, 6);
    k.degrees = Uniform(rng, 0, 360);
    k.keystone = Uniform(rng, 0.1, 0.25);
    k.bend = Uniform(rng, 15, 35);
    k.tilt = Uniform(rng, -30, 30);
    return PaintOne(rng, k);
}

// An extension size under perspective, as a label photographed at an angle.
Scene DmrePerspective(std::mt19937& rng)
{
    Look k;
    k.sizeIndex = RandomSize(rng, kEcc200SizeCount, kBuilderSizeCount - kEcc200SizeCount);
    k.module = ModuleFor(rng, k.sizeIndex, 3, 6);
    k.degrees = Uniform(rng, 0, 360);
    k.keystone = Uniform(rng, 0.1, 0.3);
    return PaintOne(rng, k);
}

// A small scan of a thin extension size (2.5 times as long as high or
// longer), stored in two levels as scanners and label printers' previews
// store them: whole modules of 3 to 5 pixels, square to the picture, the
// picture ending one to two modules beyond the symbol (a few hundred pixels
// wide).
Scene SmallDmreScan(std::mt19937& rng)
{
    std::vector<int> thin;
    for (int i = kEcc200SizeCount; i < kBuilderSizeCount; ++i)
        if (Attributes(i).columns >= 2.5 * Attributes(i).rows)
            thin.push_back(i);
    Look k;
    k.sizeIndex = thin[rng() % thin.size()];
    k.module = 3 + static_cast<int>(rng() % 3);
    k.degrees = 90.0 * static_cast<int>(rng() % 4);
    k.quiet = static_cast<int>(rng() % 3);
    for (bool& side : k.touches)
        side = true;
    k.blur = 0;
    k.noise = 0;
    k.binary = true;
    return PaintOne(rng, k);
}

// Where a disc of `radius` pixels covers pixel (x, y) of the canvas, paints it
// `level`, its edge smoothed over a pixel.
void PaintDisc(GreyImage& canvas, Point2 centre, double radius, const std::function<float(double)>& level)
{
    const int x0 = std::max(0, static_cast<int>(centre.x - radius - 1));
    const int x1 = std::min(canvas.width - 1, static_cast<int>(centre.x + radius + 1));
    const int y0 = std::max(0, static_cast<int>(centre.y - radius - 1));
    const int y1 = std::min(canvas.height - 1, static_cast<int>(centre.y + radius + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double d = std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y);
            const double cover = std::clamp(radius - d + 0.5, 0.0, 1.0);
            if (cover > 0)
                canvas.At(x, y) += static_cast<float>(cover) * (level(d / radius) - canvas.At(x, y));
        }
}

// A rack of sample tubes seen from below: 12 to 20 round tube bottoms, each
// a dark wall around a light bottom unevenly lit towards its rim, most of
// them holding a small square symbol (10 x 10 to 18 x 18, modules of 3 to
// 4.5 pixels) at any turn, its quiet zone reaching almost to the wall.
Scene TubeRack(std::mt19937& rng)
{
    const int across = 4 + static_cast<int>(rng() % 2), down = 3 + static_cast<int>(rng() % 2);
    const double pitch = 112, wall = 6;
    GreyImage canvas(static_cast<int>(across * pitch), static_cast<int>(down * pitch), 80);
    Scene scene;
    scene.description = std::to_string(across * down) + " tubes:";
    int painted = 0;
    for (int t = 0; t < across * down; ++t) {
        const Point2 centre{(t % across + 0.5) * pitch + Uniform(rng, -3, 3), (t / across + 0.5) * pitch + Uniform(rng, -3, 3)};
        const double radius = 0.44 * pitch;
        PaintDisc(canvas, centre, radius, [](double) { return 35.0f; });
        const double shade = Uniform(rng, 20, 60);
        PaintDisc(canvas, centre, radius - wall, [shade](double r) { return static_cast<float>(215 - shade * r * r); });
        if (rng() % 8 == 0)
            continue;
        const int sizeIndex = static_cast<int>(rng() % 5);
        scene.texts.push_back(std::to_string(painted++ % 10) + RandomText(rng, DataCapacity(sizeIndex) - 1));
        const ModuleMatrix m = BuildAsciiSymbol(scene.texts.back(), sizeIndex).modules;
        // The symbol with a module of quiet zone inside the wall at any turn.
        const double fits = 2 * (radius - wall) / (std::sqrt(2.0) * (m.columns + 2));
        const double module = std::min(Uniform(rng, 3, 4.5), fits);
        PaintOptions o;
        const double degrees = Uniform(rng, 0, 360);
        o.corners = PlaceSymbol(m, centre, module, degrees);
        o.quietZone = 0;
        o.darkLevel = 40;
        o.lightLevel = 200;
        PaintSymbol(canvas, m, o);
        Look k;
        k.sizeIndex = sizeIndex, k.module = module, k.degrees = degrees;
        scene.description += " [" + Describe(k) + "]";
    }
    Develop(scene, canvas, 0.6, 3, rng);
    return scene;
}

// A small label (10 x 10 to 32 x 32, modules of 3 to 5 pixels, three modules
// of white label around) anywhere in a photograph of 1600 x 1200 pixels full
// of clutter: blocks and bars of every size and grey level.
Scene LabelInBusyPhoto(std::mt19937& rng)
{
    const int width = 1600, height = 1200;
    GreyImage canvas(width, height, 128);
    for (int block = 0; block < 5000; ++block) {
        const int w = 4 + static_cast<int>(rng() % 80), h = 4 + static_cast<int>(rng() % 80);
        const int x0 = static_cast<int>(rng() % width), y0 = static_cast<int>(rng() % height);
        const float level = static_cast<float>(rng() % 256);
        for (int y = y0; y < std::min(height, y0 + h); ++y)
            for (int x = x0; x < std::min(width, x0 + w); ++x)
                canvas.At(x, y) = level;
    }
    Scene scene;
    Look k;
    k.sizeIndex = static_cast<int>(rng() % 11);
    k.module = Uniform(rng, 3, 5);
    k.degrees = Uniform(rng, 0, 360);
    scene.texts.push_back(RandomText(rng, DataCapacity(k.sizeIndex)));
    const ModuleMatrix m = BuildAsciiSymbol(scene.texts.back(), k.sizeIndex).modules;
    const double reach = 0.5 * std::sqrt(2.0) * (m.columns + 6) * k.module + 2;
    const Point2 centre{Uniform(rng, reach, width - reach), Uniform(rng, reach, height - reach)};
    PaintOptions o;
    o.corners = PlaceSymbol(m, centre, k.module, k.degrees);
    o.quietZone = 3;
    o.lightLevel = 225;
    PaintSymbol(canvas, m, o);
    Develop(scene, canvas, 0.6, 3, rng);
    char at[64];
    std::snprintf(at, sizeof at, " at %.0f, %.0f of 1600 x 1200", centre.x, centre.y);
    scene.description = Describe(k) + at;
    return scene;
}

struct PhotoClass {
    const char* name;
    std::function<Scene(std::mt19937&)> paint;
};

std::vector<PhotoClass> Classes()
{
    std::vector<PhotoClass> c;
    c.push_back({"clean (control)", [](std::mt19937& rng) {
                     Look k = Ordinary(rng);
                     k.module = ModuleFor(rng, k.sizeIndex, 4, 8);
                     k.polarity = rng() % 5 == 0 ? Polarity::LightOnDark : Polarity::DarkOnLight;
                     return PaintOne(rng, k);
                 }});
    c.push_back({"quiet zone 0, one side", [](std::mt19937& rng) { return AtTheBorder(rng, 0, 1); }});
    c.push_back({"quiet zone 0, two sides", [](std::mt19937& rng) { return AtTheBorder(rng, 0, 2); }});
    c.push_back({"quiet zone 1, one side", [](std::mt19937& rng) { return AtTheBorder(rng, 1, 1); }});
    c.push_back({"quiet zone 1, two sides", [](std::mt19937& rng) { return AtTheBorder(rng, 1, 2); }});
    c.push_back({"ink spread 10-35 %", [](std::mt19937& rng) { return Ink(rng, 1); }});
    c.push_back({"ink loss 10-35 %", [](std::mt19937& rng) { return Ink(rng, -1); }});
    c.push_back({"cylinder bend 20-50 deg", [](std::mt19937& rng) {
                     Look k = Ordinary(rng);
                     k.bend = Uniform(rng, 20, 50);
                     return PaintOne(rng, k);
                 }});
    c.push_back({"2x2 regions, tilt", [](std::mt19937& rng) { return Regions(rng, 2, false); }});
    c.push_back({"2x2 regions, bend", [](std::mt19937& rng) { return Regions(rng, 2, true); }});
    c.push_back({"4x4 regions, tilt", [](std::mt19937& rng) { return Regions(rng, 4, false); }});
    c.push_back({"4x4 regions, bend", [](std::mt19937& rng) { return Regions(rng, 4, true); }});
    c.push_back({"modules 1.5-3 px", [](std::mt19937& rng) {
                     Look k = Ordinary(rng);
                     k.module = Uniform(rng, 1.5, 3);
                     k.blur = 0.4;
                     return PaintOne(rng, k);
                 }});
    c.push_back({"motion blur", [](std::mt19937& rng) {
                     Look k = Ordinary(rng);
                     k.motion = Uniform(rng, 0.4, 0.8) * k.module;
                     k.blur = 0.3;
                     return PaintOne(rng, k);
                 }});
    c.push_back({"JPEG quality 40", [](std::mt19937& rng) {
                     Look k = Ordinary(rng);
                     k.module = ModuleFor(rng, k.sizeIndex, 3, 6);
                     k.jpeg = true;
                     return PaintOne(rng, k);
                 }});
    c.push_back({"extension sizes (DMRE)", [](std::mt19937& rng) {
                     Look k;
                     k.sizeIndex = RandomSize(rng, kEcc200SizeCount, kBuilderSizeCount - kEcc200SizeCount);
                     k.module = ModuleFor(rng, k.sizeIndex, 3, 6);
                     k.degrees = Uniform(rng, 0, 360);
                     return PaintOne(rng, k);
                 }});
    c.push_back({"several symbols (2-10)", Several});
    c.push_back({"curved surface, seen 20-60 deg off-axis", CurvedOffAxis});
    c.push_back({"2x2 regions, perspective + bend", [](std::mt19937& rng) { return RegionsPerspectiveBend(rng, 2); }});
    c.push_back({"4x4 regions, perspective + bend", [](std::mt19937& rng) { return RegionsPerspectiveBend(rng, 4); }});
    c.push_back({"DMRE at perspective", DmrePerspective});
    c.push_back({"DMRE small scans 3-5 px", SmallDmreScan});
    c.push_back({"tube rack (12-20 tubes)", TubeRack});
    c.push_back({"small label, busy 1600x1200", LabelInBusyPhoto});
    const std::pair<const char*, dmbench::MarkClass> marks[] = {
        {"mark: dot peen, dots 70-95 %", dmbench::MarkClass::PeenLargeDots},
        {"mark: dot peen, dots 45-70 %", dmbench::MarkClass::PeenSmallDots},
        {"mark: dot peen, glare, scratches", dmbench::MarkClass::PeenGlare},
        {"mark: etched, gaps, contrast 18-80", dmbench::MarkClass::EtchedLowContrast},
        {"mark: ink-jet dots", dmbench::MarkClass::InkJet},
    };
    for (const auto& [name, kind] : marks)
        c.push_back({name, [kind = kind](std::mt19937& rng) {
                         dmbench::MarkScene mark = dmbench::PaintMarkScene(rng, kind);
                         return Scene{std::move(mark.bytes), {mark.text}, mark.description};
                     }});
    return c;
}

// One reader's figures over one class.
struct Tally {
    int read = 0;      // painted symbols whose text came out
    int symbols = 0;   // painted symbols
    int wrong = 0;     // texts that no painted symbol holds
    double seconds = 0;

    // What a reader answered for one picture.
    void Add(const Scene& scene, const std::vector<std::string>& texts)
    {
        symbols += static_cast<int>(scene.texts.size());
        for (const std::string& expected : scene.texts)
            read += std::find(texts.begin(), texts.end(), expected) != texts.end() ? 1 : 0;
        for (const std::string& text : texts)
            wrong += std::find(scene.texts.begin(), scene.texts.end(), text) == scene.texts.end() ? 1 : 0;
    }
};

// The engine with its defaults: the documented chain, one symbol.
std::vector<std::string> ReadEffort0(CcDMRead& reader, PixelBuffer& bytes)
{
    CDib view;
    bytes.AttachTo(view);
    CcDMCode code;
    code.Initialise(1);
    code.SetAutoSize();
    if ((reader.Read(&view, &code) & 1) == 0)
        return {};
    return {dmbench::MessageBytes(std::string(code.GetText(), static_cast<size_t>(code.GetTextLen())))};
}

constexpr int kReaderCount = 4;

// libdmtx's read of the picture (the first symbol it decodes), when the
// program links it.
std::vector<std::string> ReadDmtx(dmbench::Reader& dmtx, const PixelBuffer& bytes)
{
    dmbench::BenchImage image;
    image.width = bytes.width;
    image.height = bytes.height;
    image.stride = bytes.stride;
    image.pixels = bytes.bytes;
    const dmbench::ReadOutcome out = dmtx.Read(image);
    if (!out.decoded)
        return {};
    return {out.text};
}

std::vector<std::string> ReadWith(int which, CcDMRead& reader, dmbench::Reader* dmtx, PixelBuffer& bytes)
{
    switch (which) {
    case 0: return ReadEffort0(reader, bytes);
    case 1: {
        std::vector<std::string> texts = ReadAsDmread(reader, bytes, 2);
        for (std::string& t : texts)
            t = dmbench::MessageBytes(t);
        return texts;
    }
    case 2: return dmbench::PeerReadAll(bytes.bytes.data(), bytes.width, bytes.height, bytes.stride);
    default: return dmtx ? ReadDmtx(*dmtx, bytes) : std::vector<std::string>{};
    }
}

// A read's time: the least of up to five reads of the same buffer (fewer on
// dear pictures), so that one read disturbed by the loaded machine does not
// count; every reader is timed alike.
template <class Read>
double ReadSeconds(double first, Read&& read)
{
    const int more = first < 0.002 ? 4 : first < 0.2 ? 2 : 0;
    double best = first;
    for (int i = 0; i < more; ++i) {
        const auto start = std::chrono::steady_clock::now();
        read();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// One picture's times with effort 2 and the peer, for the dearest pictures.
struct PictureTime {
    std::string name;   // class and picture number
    double effort2 = 0, peer = 0;   // seconds
    int read2 = 0, readPeer = 0, symbols = 0;
};

// The bound every picture must keep: effort 2 within five times the peer's
// time plus 0.2 ms.
bool OverBound(const PictureTime& t)
{
    return t.effort2 > 5 * t.peer + 0.0002;
}

std::string Slug(const char* name)
{
    std::string s;
    for (const char* p = name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            s += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        else if (!s.empty() && s.back() != '-')
            s += '-';
    while (!s.empty() && s.back() == '-')
        s.pop_back();
    return s;
}

void WriteScene(const std::string& dir, const std::string& stem, const Scene& scene,
                const std::vector<std::string> (&answers)[kReaderCount], const char* const (&labels)[kReaderCount])
{
    WritePgm(scene.bytes, dir + "/" + stem + ".pgm");
    std::ofstream out(dir + "/" + stem + ".txt");
    out << scene.description << "\n";
    for (const std::string& t : scene.texts)
        out << "expected\t" << t << "\n";
    for (int r = 0; r < kReaderCount; ++r)
        if (labels[r])
            for (const std::string& t : answers[r])
                out << labels[r] << "\t" << t << "\n";
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: photoclasses [--count N] [--seed S] [--class TEXT] [--only K] [--write DIR] [--list]\n"
                 "                    [--markdown] [--dearest N] [--dmtx]\n"
                 "  --count N     pictures per class (default 40)\n"
                 "  --seed S      seed of the whole run (default 1)\n"
                 "  --class TEXT  only the classes whose name contains TEXT\n"
                 "  --only K      only picture K (0-based) of each class\n"
                 "  --write DIR   save each picture as DIR/CLASS-K.pgm with DIR/CLASS-K.txt\n"
                 "                (expected texts and every reader's texts)\n"
                 "  --list        one line per picture on standard error: what each reader read\n"
                 "  --markdown    print the table in Markdown\n"
                 "  --dearest N   also the N pictures dearest with effort 2, and those beyond\n"
                 "                five times the peer's time plus 0.2 ms, with both times\n"
                 "  --dmtx        add libdmtx's reads (when linked; about a second a picture)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int count = 40, only = -1, dearest = 0;
    unsigned seed = 1;
    std::string filter, writeDir;
    bool markdown = false, list = false, dmtxToo = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--count" && more)
            count = std::atoi(argv[++i]);
        else if (a == "--seed" && more)
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--class" && more)
            filter = argv[++i];
        else if (a == "--only" && more)
            only = std::atoi(argv[++i]);
        else if (a == "--write" && more)
            writeDir = argv[++i];
        else if (a == "--dearest" && more)
            dearest = std::atoi(argv[++i]);
        else if (a == "--markdown")
            markdown = true;
        else if (a == "--list")
            list = true;
        else if (a == "--dmtx")
            dmtxToo = true;
        else
            return Usage();
    }
    if (count < 1)
        return Usage();

    const std::unique_ptr<dmbench::Reader> dmtx = dmtxToo ? dmbench::MakeDmtxReader() : nullptr;
    const char* const labels[kReaderCount] = {"Dorvane effort 0", "Dorvane effort 2", dmbench::PeerLabel(),
                                              dmtx ? "libdmtx" : nullptr};
    // The readers this program has, in the order of the columns.
    std::vector<int> present;
    for (int r = 0; r < kReaderCount; ++r)
        if (labels[r])
            present.push_back(r);
    // Effort 2 and the peer are timed per picture (the least of several reads).
    const bool timed = labels[2] != nullptr;
    if (markdown) {
        std::printf("| class | pictures |");
        for (int r : present)
            std::printf(" %s |", labels[r]);
        if (timed)
            std::printf(" effort 2 ms | %s ms | over 5x + 0.2 ms |", labels[2]);
        std::printf("\n|---|---|");
        for (size_t i = 0; i < present.size() + (timed ? 3 : 0); ++i)
            std::printf("---|");
        std::printf("\n");
    } else {
        std::printf("%-40s %8s", "class", "pictures");
        for (int r : present)
            std::printf("  %-24s", labels[r]);
        if (timed)
            std::printf("  %12s  %12s  %6s", "effort 2 ms", "peer ms", "over");
        std::printf("\n");
    }

    CcDMRead reader;
    Tally totals[kReaderCount];
    std::vector<PictureTime> times;
    int overAll = 0;
    const std::vector<PhotoClass> classes = Classes();
    for (size_t c = 0; c < classes.size(); ++c) {
        if (!filter.empty() && std::string(classes[c].name).find(filter) == std::string::npos)
            continue;
        Tally tally[kReaderCount];
        int pictures = 0, over = 0;
        for (int k = 0; k < count; ++k) {
            if (only >= 0 && k != only)
                continue;
            // Each picture has its own seed: one can be made again alone.
            std::seed_seq seq{seed, static_cast<unsigned>(c), static_cast<unsigned>(k)};
            std::mt19937 rng(seq);
            Scene scene = classes[c].paint(rng);
            ++pictures;
            std::vector<std::string> answers[kReaderCount];
            PictureTime time;
            time.name = std::string(classes[c].name) + " #" + std::to_string(k);
            for (int r : present) {
                const auto start = std::chrono::steady_clock::now();
                answers[r] = ReadWith(r, reader, dmtx.get(), scene.bytes);
                double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                const bool timedReader = timed && (r == 1 || r == 2);
                if (timedReader)
                    seconds = ReadSeconds(seconds, [&] { ReadWith(r, reader, dmtx.get(), scene.bytes); });
                tally[r].seconds += seconds;
                Tally one;
                one.Add(scene, answers[r]);
                tally[r].Add(scene, answers[r]);
                if (timedReader) {
                    (r == 1 ? time.effort2 : time.peer) = seconds;
                    (r == 1 ? time.read2 : time.readPeer) = one.read;
                    time.symbols = one.symbols;
                }
                for (const std::string& t : answers[r])
                    if (std::find(scene.texts.begin(), scene.texts.end(), t) == scene.texts.end())
                        std::fprintf(stderr, "WRONG %s: class \"%s\" picture %d (--seed %u --class \"%s\" --only %d): %s read \"%s\"\n",
                                     labels[r], classes[c].name, k, seed, classes[c].name, k,
                                     scene.description.c_str(), t.c_str());
            }
            if (timed) {
                over += OverBound(time) ? 1 : 0;
                times.push_back(time);
            }
            if (list) {
                std::fprintf(stderr, "%s\t%d", classes[c].name, k);
                for (int r : present) {
                    Tally one;
                    one.Add(scene, answers[r]);
                    std::fprintf(stderr, "\t%d/%d", one.read, one.symbols);
                }
                if (timed)
                    std::fprintf(stderr, "\t%.3f ms\t%.3f ms", 1e3 * time.effort2, 1e3 * time.peer);
                std::fprintf(stderr, "\t%s\n", scene.description.c_str());
            }
            if (!writeDir.empty())
                WriteScene(writeDir, Slug(classes[c].name) + "-" + std::to_string(k), scene, answers, labels);
        }
        if (markdown)
            std::printf("| %s | %d |", classes[c].name, pictures);
        else
            std::printf("%-40s %8d", classes[c].name, pictures);
        for (int r : present) {
            char cell[80];
            std::snprintf(cell, sizeof cell, "%d/%d, %d wrong", tally[r].read, tally[r].symbols, tally[r].wrong);
            std::printf(markdown ? " %s |" : "  %-24s", cell);
            totals[r].read += tally[r].read;
            totals[r].symbols += tally[r].symbols;
            totals[r].wrong += tally[r].wrong;
            totals[r].seconds += tally[r].seconds;
        }
        if (timed)
            std::printf(markdown ? " %.2f | %.2f | %d |" : "  %12.2f  %12.2f  %6d", 1e3 * tally[1].seconds,
                        1e3 * tally[2].seconds, over);
        overAll += over;
        std::printf("\n");
    }
    if (markdown)
        std::printf("| all | |");
    else
        std::printf("%-40s %8s", "all", "");
    for (int r : present) {
        char cell[80];
        std::snprintf(cell, sizeof cell, "%d/%d, %d wrong", totals[r].read, totals[r].symbols, totals[r].wrong);
        std::printf(markdown ? " %s |" : "  %-24s", cell);
    }
    if (timed)
        std::printf(markdown ? " %.2f | %.2f | %d |" : "  %12.2f  %12.2f  %6d", 1e3 * totals[1].seconds,
                    1e3 * totals[2].seconds, overAll);
    std::printf("\n");
    if (dearest > 0 && !times.empty()) {
        std::sort(times.begin(), times.end(),
                  [](const PictureTime& a, const PictureTime& b) { return a.effort2 > b.effort2; });
        std::printf("\n| dearest with effort 2 | effort 2 ms | %s ms | effort 2 read | %s read | over 5x + 0.2 ms |\n"
                    "|---|---|---|---|---|---|\n",
                    labels[2], labels[2]);
        for (size_t i = 0; i < times.size() && i < static_cast<size_t>(dearest); ++i) {
            const PictureTime& t = times[i];
            std::printf("| %s | %.3f | %.3f | %d/%d | %d/%d | %s |\n", t.name.c_str(), 1e3 * t.effort2, 1e3 * t.peer,
                        t.read2, t.symbols, t.readPeer, t.symbols, OverBound(t) ? "yes" : "");
        }
        // The pictures beyond the bound, dearest against the peer first.
        std::sort(times.begin(), times.end(), [](const PictureTime& a, const PictureTime& b) {
            return a.effort2 - 5 * a.peer > b.effort2 - 5 * b.peer;
        });
        std::printf("\n| beyond 5x + 0.2 ms | effort 2 ms | %s ms | effort 2 read | %s read |\n|---|---|---|---|---|\n",
                    labels[2], labels[2]);
        for (size_t i = 0; i < times.size() && i < static_cast<size_t>(dearest) && OverBound(times[i]); ++i) {
            const PictureTime& t = times[i];
            std::printf("| %s | %.3f | %.3f | %d/%d | %d/%d |\n", t.name.c_str(), 1e3 * t.effort2, 1e3 * t.peer,
                        t.read2, t.symbols, t.readPeer, t.symbols);
        }
    }
    return 0;
}
