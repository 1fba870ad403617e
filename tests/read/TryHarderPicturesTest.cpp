#include <gtest/gtest.h>

#include <vector>

#include "Reader.h"

using namespace dorvane;

// Indexed pictures turn grey through their palette (whatever its order), colour
// bytes the way the engine weighs them.
TEST(TryHarderPictures, GreyLevelsFollowThePalette)
{
    DibImage four;
    ASSERT_TRUE(four.Create(3, 2, 4));
    four.colourTable[0] = {200, 200, 200, 0};
    four.colourTable[5] = {0, 30, 60, 0};            // blue, green, red -> 30
    four.colourTable[15] = {10, 10, 10, 0};
    four.Row(0)[0] = 0x5F;                            // top row: indices 5, 15, 0
    four.Row(1)[1] = 0xF0;                            // bottom row: index 15 at column 2
    const DibImage grey = GreyLevels(ImageView::Of(four));
    ASSERT_EQ(grey.bitsPerPixel, 8);
    EXPECT_EQ(std::vector<int>(grey.Row(0), grey.Row(0) + 3), (std::vector<int>{30, 10, 200}));
    EXPECT_EQ(std::vector<int>(grey.Row(1), grey.Row(1) + 3), (std::vector<int>{200, 200, 10}));

    DibImage colour;
    ASSERT_TRUE(colour.Create(1, 1, 24));
    colour.Row(0)[0] = 10;
    colour.Row(0)[1] = 20;
    colour.Row(0)[2] = 31;
    EXPECT_EQ(GreyLevels(ImageView::Of(colour)).Row(0)[0], 20);
}

// The margin takes the lightest grey of the picture's edge and keeps the
// picture in the middle.
TEST(TryHarderPictures, MarginIsTheLightestEdgeGrey)
{
    DibImage grey;
    ASSERT_TRUE(grey.Create(3, 3, 8));
    const int values[3][3] = {{0, 0, 0}, {0, 250, 0}, {0, 0, 90}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            grey.Row(y)[x] = static_cast<std::uint8_t>(values[y][x]);
    const DibImage framed = WithMargin(grey, 2);
    ASSERT_EQ(framed.width, 7);
    ASSERT_EQ(framed.height, 7);
    EXPECT_EQ(framed.Row(0)[0], 90) << "the centre's 250 is not on the edge";
    EXPECT_EQ(framed.Row(6)[6], 90);
    EXPECT_EQ(framed.Row(3)[3], 250);
    EXPECT_EQ(framed.Row(4)[4], 90);
    EXPECT_EQ(framed.Row(2)[2], 0);
}
