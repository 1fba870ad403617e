#include <gtest/gtest.h>

#include <vector>

#include "DMReader.h"
#include "common/TimeLimit.h"

TEST(ReadDriver, TimeLimitAgainstItsEnd)
{
    EXPECT_FALSE(dm::TimeLimit().Expired());                   // no limit
    EXPECT_TRUE(dm::TimeLimit::EndingAt(1).Expired());         // long past
    EXPECT_FALSE(dm::TimeLimit::StartingNow(0).Expired());     // 0: none
    EXPECT_TRUE(dm::TimeLimit::StartingNow(-1).Expired());     // negative: already over
    EXPECT_FALSE(dm::TimeLimit::StartingNow(60000).Expired());
}

TEST(ReadDriver, NegativeTimeoutEndsTheReadAtOnce)
{
    std::vector<unsigned char> white(200 * 200, 255);
    CDib image;
    image.Attach(white.data(), 200, 200, 200, 8);
    CcDMCode code;
    code.SetAutoSize();
    code.SetTimeout(-1);
    CcDMRead reader;
    EXPECT_EQ(reader.Read(&image, &code), 16);
    EXPECT_EQ(code.GetError(), 138);
    EXPECT_GT(code.GetExecTime(), 0.0);
}

TEST(ReadDriver, MissingArgumentsAreRefused)
{
    CcDMRead reader;
    CcDMCode code;
    CDib image;
    EXPECT_EQ(reader.Read(nullptr, &code), 16);
    EXPECT_EQ(reader.Read(&image, nullptr), 16);
}
