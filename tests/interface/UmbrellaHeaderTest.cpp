// A caller that includes only the umbrella header compiles and can read.
#include "DMReader.h"

#include <gtest/gtest.h>

#include <vector>

TEST(UmbrellaHeader, ReadsABlankImageWithoutFindingAnything)
{
    std::vector<unsigned char> white(100 * 100, 255);
    CDib image;
    image.Attach(white.data(), 100, 100, 100, 8);
    CcDMCode code;
    code.Initialise(1);
    code.SetAutoSize();
    CcDMRead reader;
    const int flags = reader.Read(&image, &code);
    EXPECT_EQ(flags, 16);
    EXPECT_EQ(code.GetError(), 0);
    EXPECT_EQ(code.GetProgress(), 145);
    EXPECT_EQ(code.ReportError(), "Unknown error [No edges found]");
}
