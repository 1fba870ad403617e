#include <gtest/gtest.h>

#include <chrono>
#include <thread>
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

// A budget of processor time: waiting spends none of it, work spends it, and
// the outer limit still ends it. The limit looks at the processor clock only
// when the steady clock says the budget could be spent: it must still expire
// no earlier than the budget and not fail to expire at all.
TEST(ReadDriver, ProcessorBudgetCountsWorkNotWaiting)
{
    EXPECT_TRUE(dm::TimeLimit::Within(dm::TimeLimit::EndingAt(1), 1000).Expired());
    const std::int64_t cpuStart = dm::TimeLimit::ThreadCpuNow();
    const dm::TimeLimit budget = dm::TimeLimit::Within(dm::TimeLimit(), 20);
    EXPECT_FALSE(budget.Expired());
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_FALSE(budget.Expired());   // 40 ms waited, hardly any processor time
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    volatile unsigned sink = 0;
    bool expired = false;
    while (!expired && std::chrono::steady_clock::now() < guard) {
        for (int i = 0; i < 1000; ++i)
            sink = sink + static_cast<unsigned>(i);
        expired = budget.Expired();
    }
    ASSERT_TRUE(expired);
    EXPECT_GE(dm::TimeLimit::ThreadCpuNow() - cpuStart, 20'000'000);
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
