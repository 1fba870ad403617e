// dmread reports no wrong text on trap pictures. Today's engine accepts a
// read with full Reed-Solomon capacity on some of them (small symbols found
// inside larger ones or sampled at the wrong pitch, and forced sizes); the
// rule that every read passes a false-read margin comes with the engine's
// strict setting (CcDMCode::SetStrict), and these tests run once it exists.
// tests/cli/dmread_traps measures the same pictures by the thousand.
#include <gtest/gtest.h>

#include "DMReader.h"
#include "TrapPictures.h"

namespace {

template <typename Code>
constexpr bool kHasStrictReads = requires(Code& code) { code.SetStrict(true); };
constexpr bool kStrictReads = kHasStrictReads<CcDMCode>;

std::string Cases(const dmtest::TrapTally& t)
{
    std::string all;
    for (const std::string& c : t.wrongCases)
        all += c + "\n";
    return all;
}

}  // namespace

TEST(TrapPictures, NoWrongTextOnDegradedPictures)
{
    if (!kStrictReads)
        GTEST_SKIP() << "waits for the engine's strict reads (CcDMCode::SetStrict): today's reads may be wrong";
    for (const bool tryHarder : {false, true}) {
        // Two pictures of every size, the spoils in turn; short time limits keep the test quick.
        const dmtest::TrapTally t = dmtest::ReadDegradedPictures(1, 60, tryHarder, 200);
        EXPECT_EQ(t.wrong, 0) << (tryHarder ? "--try-harder\n" : "defaults\n") << Cases(t);
        EXPECT_GT(t.read, t.pictures / 4) << "the pictures must stay readable for the count to mean anything";
    }
}

TEST(TrapPictures, ForcedSizeNeverReadsAnotherSize)
{
    if (!kStrictReads)
        GTEST_SKIP() << "waits for the engine's strict reads (CcDMCode::SetStrict): a forced size may read garbage";
    for (const bool tryHarder : {false, true}) {
        const dmtest::TrapTally t = dmtest::ReadForcedSizes(1, tryHarder, 100);
        EXPECT_EQ(t.read, 0) << Cases(t);
    }
}
