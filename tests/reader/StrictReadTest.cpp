// Strict reads: pictures made to tempt a reader into a wrong text (random
// module fields in a symbol's frame, symbols damaged beyond their capacity,
// sizes forced onto symbols of other sizes) give no text at effort 0 and 1
// with strict on, nor at effort 2; clean symbols still read.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ReadScene.h"
#include "decoding/SymbolTable.h"
#include "support/PhotoRenderer.h"
#include "support/SymbolBuilder.h"

using namespace dmtest;

namespace {

GreyImage Render(const ModuleMatrix& m, double module, double degrees)
{
    const double side = (std::max(m.rows, m.columns) + 8) * module * 1.5;
    GreyImage image(static_cast<int>(side), static_cast<int>(side), 230);
    PaintOptions o;
    o.corners = PlaceSymbol(m, {side / 2, side / 2}, module, degrees);
    PaintSymbol(image, m, o);
    GaussianBlur(image, 0.5);
    return image;
}

const readtest::ReadSettings kStrictSettings[] = {
    {0, true}, {1, true}, {2, false},  // effort 2 is strict whatever the setting
};

std::string Describe(const readtest::ReadSettings& s)
{
    return "effort " + std::to_string(s.effort) + (s.strict ? " strict" : "");
}

TEST(StrictTraps, RandomModulesInASymbolFrameGiveNoText)
{
    std::mt19937 random(7);
    for (int sizeIndex : {0, 1, 2, 3, 24}) {
        const int words = dm::CodewordBufferSize(dm::kSymbolTable[sizeIndex]);
        for (int seed = 0; seed < 12; ++seed) {
            std::vector<std::uint8_t> stream(static_cast<size_t>(words));
            for (std::uint8_t& w : stream)
                w = static_cast<std::uint8_t>(random() & 0xFF);
            const GreyImage image = Render(BuildSymbolFromStream(sizeIndex, stream).modules, 6, 10.0 * seed);
            for (const readtest::ReadSettings& s : kStrictSettings)
                EXPECT_EQ(readtest::ReadScene(image, s).flags & 1, 0)
                    << "size " << sizeIndex << " seed " << seed << " " << Describe(s);
        }
    }
}

TEST(StrictTraps, SymbolsDamagedBeyondCapacityGiveNoText)
{
    // Per block one codeword more than correction can repair, and more.
    for (int sizeIndex : {0, 1, 3, 7}) {
        const dm::SymbolAttributes& a = dm::kSymbolTable[sizeIndex];
        BuiltSymbol built = BuildAsciiSymbol("D1", sizeIndex);
        for (int extra : {1, 2}) {
            std::vector<std::uint8_t> stream = built.codewords;
            const int flips = (a.eccPerBlock / 2 + extra) * a.blocks;
            for (int i = 0; i < flips && i < static_cast<int>(stream.size()); ++i)
                stream[static_cast<size_t>(i)] ^= static_cast<std::uint8_t>(0x5A + i);
            const GreyImage image = Render(BuildSymbolFromStream(sizeIndex, stream).modules, 6, 15);
            for (const readtest::ReadSettings& s : kStrictSettings) {
                const readtest::SceneRead read = readtest::ReadScene(image, s);
                EXPECT_NE(read.text, "D1") << "size " << sizeIndex << " " << Describe(s);
                EXPECT_EQ(read.flags & 1, 0) << "size " << sizeIndex << " +" << extra << " " << Describe(s);
            }
        }
    }
}

// Every size forced onto a symbol of another size: no text; the right size
// forced: the text.
TEST(StrictForcedSizes, OnlyTheSymbolsOwnSizeReads)
{
    for (int sizeIndex : {3, 7, 13, 26}) {
        const BuiltSymbol built = BuildAsciiSymbol("forced", sizeIndex);
        const GreyImage image = Render(built.modules, 5, 0);
        for (int forced = 0; forced < dm::kTableSizeCount; ++forced) {
            const dm::SymbolAttributes& a = dm::kSymbolTable[forced];
            for (readtest::ReadSettings s : kStrictSettings) {
                s.rows = a.rows;
                s.columns = a.columns;
                const readtest::SceneRead read = readtest::ReadScene(image, s);
                if (forced == sizeIndex) {
                    EXPECT_EQ(read.text, "forced") << "own size " << sizeIndex << " " << Describe(s);
                } else {
                    EXPECT_EQ(read.flags & 1, 0)
                        << a.rows << "x" << a.columns << " on size " << sizeIndex << " " << Describe(s);
                }
            }
        }
    }
}

TEST(StrictReads, CleanSymbolsStillRead)
{
    struct Case {
        int sizeIndex;
        double module, degrees;
    };
    const Case cases[] = {{0, 8, 0}, {3, 6, 30}, {7, 6, 75}, {13, 5, 160}, {24, 7, 10}, {29, 5, 300}};
    for (const Case& c : cases) {
        const GreyImage image = Render(BuildAsciiSymbol("ok", c.sizeIndex).modules, c.module, c.degrees);
        for (const readtest::ReadSettings& s : kStrictSettings)
            EXPECT_EQ(readtest::ReadScene(image, s).text, "ok") << "size " << c.sizeIndex << " " << Describe(s);
        // Strict off: the classic read, unchanged.
        EXPECT_EQ(readtest::ReadScene(image, {0, false}).text, "ok") << "size " << c.sizeIndex;
    }
}

}  // namespace
