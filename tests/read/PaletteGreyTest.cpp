#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CDib.h"
#include "DibImage.h"
#include "PaletteGrey.h"

using dorvane::DibImage;

namespace {

DibImage::Colour Grey(int level)
{
    const auto v = static_cast<std::uint8_t>(level);
    return {v, v, v, 0};
}

// A 5 x 3 picture at the depth, pixel (x, y) (y from the top) holding index
// (x + 4 * (2 - y)) mod 2^depth: the bottom row holds 0, 1, 2 ...
DibImage Indexed(int depth, const std::vector<DibImage::Colour>& table)
{
    DibImage image;
    EXPECT_TRUE(image.Create(5, 3, depth));
    for (size_t i = 0; i < table.size(); ++i)
        image.colourTable[i] = table[i];
    const int mask = (1 << depth) - 1;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const int bit = depth * x;
            image.Row(y)[bit / 8] |= static_cast<std::uint8_t>(((x + 4 * (2 - y)) & mask) << (8 - depth - bit % 8));
        }
    return image;
}

std::vector<DibImage::Colour> Ramp(int entries)
{
    std::vector<DibImage::Colour> table;
    for (int i = 0; i < entries; ++i)
        table.push_back(Grey(i * 255 / (entries - 1)));
    return table;
}

// The engine's view leaves out the last column and the top row.
int EngineGrey(const DibImage& image, int x, int rowFromTop)
{
    CDib dib;
    image.AttachTo(dib);
    return dib.ReadPixel(x, image.height - 1 - rowFromTop);
}

}  // namespace

// Grey ramps (black rising to white over the whole table) keep their stored
// numbers, and so their documented reads; every other table is read by its
// colours. The grey is the engine's grey of the same colour at 24 bits.
TEST(PaletteGrey, OnlyTablesThatAreNotGreyRampsTurnGrey)
{
    std::vector<DibImage::Colour> falling = Ramp(16);
    std::reverse(falling.begin(), falling.end());
    std::vector<DibImage::Colour> partRamp = Ramp(4);   // 8 bits, entries 4 to 255 black
    std::vector<DibImage::Colour> notGrey = Ramp(2);
    notGrey[1] = {160, 255, 255, 0};                     // light yellow (blue 160)
    std::vector<DibImage::Colour> yellowBlue = {{160, 255, 255, 0}, {139, 0, 0, 0}};
    struct Case {
        const char* name;
        int depth;
        std::vector<DibImage::Colour> table;
        bool ramp;
        int pixel1;   // the engine's grey of index 1, at (1, 2)
    };
    const Case cases[] = {
        {"1-bit black and white", 1, Ramp(2), true, 128},
        {"4-bit ramp", 4, Ramp(16), true, 16},
        {"8-bit ramp", 8, Ramp(256), true, 1},
        {"1-bit white and black", 1, {Grey(255), Grey(0)}, false, 0},
        {"1-bit light yellow and dark blue", 1, yellowBlue, false, 139 / 3},
        {"1-bit black and yellow", 1, notGrey, false, (160 + 255 + 255) / 3},
        {"4-bit falling ramp", 4, falling, false, 238},
        {"8-bit table of 4 greys", 8, partRamp, false, 85},
        {"8-bit falling greys", 8, [] { auto t = Ramp(256); std::reverse(t.begin(), t.end()); return t; }(), false, 254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DibImage image = Indexed(c.depth, c.table);
        EXPECT_EQ(dorvane::HasGreyRampTable(image), c.ramp);
        const DibImage before = image;
        ASSERT_TRUE(dorvane::PaletteToGrey(image));
        if (c.ramp) {
            EXPECT_EQ(image.bitsPerPixel, before.bitsPerPixel);
            EXPECT_EQ(image.pixels, before.pixels);
        } else {
            EXPECT_EQ(image.bitsPerPixel, 8);
            EXPECT_TRUE(dorvane::HasGreyRampTable(image));
            // Index 0 at (0, 2) and index 5 mod 2^depth at (1, 1) follow their colours too.
            const auto greyOf = [&](int index) {
                // Entries beyond the given ones stay black.
                const DibImage::Colour colour = static_cast<size_t>(index) < c.table.size() ? c.table[index] : Grey(0);
                return (colour[0] + colour[1] + colour[2]) / 3;
            };
            EXPECT_EQ(EngineGrey(image, 0, 2), greyOf(0));
            EXPECT_EQ(EngineGrey(image, 1, 1), greyOf(5 & ((1 << c.depth) - 1)));
        }
        EXPECT_EQ(EngineGrey(image, 1, 2), c.pixel1);
        EXPECT_EQ(image.width, 5);
        EXPECT_EQ(image.height, 3);
    }
}

// Pictures that are not indexed, and the empty one, are left alone.
TEST(PaletteGrey, OtherDepthsAreLeftAlone)
{
    for (const int depth : {16, 24, 32}) {
        DibImage image;
        ASSERT_TRUE(image.Create(3, 3, depth));
        image.pixels[0] = 77;
        const DibImage before = image;
        EXPECT_FALSE(dorvane::HasGreyRampTable(image));
        EXPECT_TRUE(dorvane::PaletteToGrey(image));
        EXPECT_EQ(image.bitsPerPixel, depth);
        EXPECT_EQ(image.pixels, before.pixels);
    }
    DibImage empty;
    EXPECT_TRUE(dorvane::PaletteToGrey(empty));
    EXPECT_TRUE(empty.IsEmpty());
}
