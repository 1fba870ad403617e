// A caller that includes only the umbrella header compiles and can read.
#include "DMReader.h"

#include <gtest/gtest.h>

TEST(UmbrellaHeader, ReadsAnEmptyImageWithoutFindingAnything)
{
    CDib image;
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
