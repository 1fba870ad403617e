// dmread reports every symbol of a picture once: a text line each, a JSON
// object each (with the file name), a result each on the results file's line.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DMReader.h"
#include "ReadOptions.h"
#include "cli/RunDmread.h"
#include "imageio/TempDir.h"
#include "support/PhotoRenderer.h"
#include "support/PixelBuffer.h"
#include "support/SymbolBuilder.h"

namespace {

using namespace dmtest;

struct Placed {
    std::string text;
    int sizeIndex;
    double module, degrees;
    Polarity polarity;
};

// Symbols side by side, one in each 240-pixel cell: mixed sizes, turns and
// polarities.
const std::vector<Placed> kThree = {
    {"Left 1", 2, 6, 0, Polarity::DarkOnLight},
    {"Middle 22", 4, 5, 35, Polarity::DarkOnLight},
    {"Right 333", 7, 4, 290, Polarity::LightOnDark},
};

QImage Scene(const std::vector<Placed>& placed)
{
    const int cell = 240;
    GreyImage grey(cell * static_cast<int>(placed.size()), cell, 230);
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        const BuiltSymbol symbol = BuildAsciiSymbol(p.text, p.sizeIndex);
        PaintOptions o;
        o.corners = PlaceSymbol(symbol.modules, {(static_cast<double>(i) + 0.5) * cell, 0.5 * cell}, p.module,
                                p.degrees);
        o.polarity = p.polarity;
        PaintSymbol(grey, symbol.modules, o);
    }
    const PixelBuffer packed = PackPixels(grey, 8, RowOrder::TopDown);
    QImage image(packed.width, packed.height, QImage::Format_Grayscale8);
    for (int y = 0; y < packed.height; ++y)
        std::memcpy(image.scanLine(y), packed.bytes.data() + static_cast<size_t>(y) * packed.stride,
                    static_cast<size_t>(packed.width));
    return image;
}

// How many symbols the engine's ReadAll gives with dmread's settings on two
// clean, upright symbols. One means the engine does not look past the first
// symbol yet (ReadAll reads once); the tests of several symbols then have
// nothing to check. None is a fault of its own.
size_t SymbolsOfTwo()
{
    QImage image = Scene({{"one", 2, 6, 0, Polarity::DarkOnLight}, {"two", 2, 6, 0, Polarity::DarkOnLight}});
    CDib dib;
    dib.Attach(image.bits(), image.width(), image.height(), static_cast<int>(image.bytesPerLine()), 8);
    CcDMCode code;
    dorvane::ReadOptions().Apply(code);
    std::vector<std::unique_ptr<CcDMCode>> symbols;
    CcDMRead().ReadAll(&dib, &code, symbols);
    return symbols.size();
}

#define SKIP_UNLESS_SEVERAL_SYMBOLS()                                                                     \
    if (const size_t n = SymbolsOfTwo(); n == 1)                                                          \
    GTEST_SKIP() << "the engine's ReadAll gives 1 of 2 symbols at effort 2: it reads one symbol per "    \
                    "picture (no detector that keeps scanning yet)";                                     \
    else                                                                                                  \
        ASSERT_EQ(n, 2u) << "two clean symbols side by side"

std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<std::string> Texts(const std::vector<Placed>& placed)
{
    std::vector<std::string> texts;
    for (const Placed& p : placed)
        texts.push_back(p.text);
    return Sorted(texts);
}

}  // namespace

TEST(DmreadSymbols, EveryTextOnceInEveryOutput)
{
    SKIP_UNLESS_SEVERAL_SYMBOLS();
    TempDir dir;
    const QString path = dir.Path("three.png");
    ASSERT_TRUE(Scene(kThree).save(path));

    // Plain text, a line each.
    const DmreadRun plain = RunDmread({path});
    EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    std::vector<std::string> lines;
    for (const QByteArray& line : plain.out.split('\n'))
        if (!line.isEmpty())
            lines.push_back(line.toStdString());
    EXPECT_EQ(Sorted(lines), Texts(kThree));

    // JSON, an object each, each naming the file, each at its own place.
    const DmreadRun json = RunDmread({"--json", path});
    EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
    std::vector<std::string> texts;
    std::vector<nlohmann::json> corners;
    for (const QByteArray& line : json.out.split('\n')) {
        if (line.isEmpty())
            continue;
        const auto j = nlohmann::json::parse(line.toStdString());
        EXPECT_EQ(j["file"], path.toStdString());
        EXPECT_EQ(j["decoded"], true);
        EXPECT_EQ(j["verified"], true);
        texts.push_back(j["text"].get<std::string>());
        EXPECT_EQ(std::count(corners.begin(), corners.end(), j["corners"]), 0) << "one symbol reported twice";
        corners.push_back(j["corners"]);
    }
    EXPECT_EQ(Sorted(texts), Texts(kThree));

    // The results file: one line for the picture, a result for each symbol.
    const QString csv = dir.Path("results.csv");
    EXPECT_EQ(RunDmread({"--csv", csv, path}).exitCode, 0);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray contents = file.readAll();
    EXPECT_EQ(contents.count("\r\n"), 1) << contents.toStdString();
    EXPECT_EQ(contents.count("Result ,"), 3) << contents.toStdString();
    for (const Placed& p : kThree)
        EXPECT_TRUE(contents.contains("Result , \"" + QByteArray::fromStdString(p.text) + "\",")) << p.text;
}

// With several pictures each line names its file; --raw, whose bytes have no
// separator, refuses a picture with several symbols rather than run them together.
TEST(DmreadSymbols, LinesNameTheirFileAndRawRefusesSeveral)
{
    SKIP_UNLESS_SEVERAL_SYMBOLS();
    TempDir dir;
    const QString three = dir.Path("three.png");
    const QString one = dir.Path("one.png");
    ASSERT_TRUE(Scene(kThree).save(three));
    ASSERT_TRUE(Scene({kThree.front()}).save(one));

    const DmreadRun run = RunDmread({one, three});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    std::vector<std::string> lines;
    for (const QByteArray& line : run.out.split('\n'))
        if (!line.isEmpty())
            lines.push_back(line.toStdString());
    ASSERT_EQ(lines.size(), 4u) << run.out.toStdString();
    EXPECT_EQ(lines[0], one.toStdString() + ": Left 1");
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind(three.toStdString() + ": ", 0), 0u) << lines[i];

    const DmreadRun raw = RunDmread({"--raw", three});
    EXPECT_EQ(raw.exitCode, 1);
    EXPECT_TRUE(raw.out.isEmpty()) << raw.out.toStdString();
    EXPECT_TRUE(raw.err.contains("3 symbols read: --raw prints a single symbol")) << raw.err.toStdString();
}

// Effort 0, the classic chain, stops at the first symbol it reads.
TEST(DmreadSymbols, EffortZeroReadsOneSymbol)
{
    TempDir dir;
    const QString path = dir.Path("three.png");
    ASSERT_TRUE(Scene(kThree).save(path));
    const DmreadRun run = RunDmread({"--json", "--effort", "0", path});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1) << run.out.toStdString();
    const auto j = nlohmann::json::parse(lines.front().toStdString());
    const std::vector<std::string> texts = Texts(kThree);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), j["text"].get<std::string>()), 1) << j.dump();
}
