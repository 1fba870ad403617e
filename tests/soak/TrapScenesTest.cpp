// No wrong text on trap pictures (TrapScenes.h), read as dmread reads them,
// with effort 2 and effort 1: a small slice of what soak_traps runs by hand.
#include <gtest/gtest.h>

#include "CcDMRead.h"
#include "TrapScenes.h"
#include "support/DmreadReads.h"
#include "support/RandomScenes.h"

using namespace dmtest;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kPictures = 14;   // two of each kind: the sanitized Debug build reads ten times slower
#else
constexpr int kPictures = 70;   // ten of each kind, about 7 s
#endif

TEST(TrapScenes, SameSeedPaintsTheSamePicture)
{
    for (std::uint32_t seed : {7u, 8u, 13u}) {
        const TrapScene a = MakeTrapScene(seed), b = MakeTrapScene(seed);
        EXPECT_EQ(a.image.pixels, b.image.pixels) << a.description;
        EXPECT_EQ(a.description, b.description);
    }
}

TEST(TrapScenes, TallyCountsADamagedSymbolsOwnTextApart)
{
    // A damaged symbol's own text is no wrong read, but the tally keeps it apart.
    TrapTally tally;
    TrapScene damaged = MakeTrapScene(1);
    ASSERT_EQ(damaged.kind, TrapKind::DamagedSymbol);
    ASSERT_FALSE(damaged.original.empty());
    tally.Add(damaged, {damaged.original, damaged.original + "x"});
    EXPECT_EQ(tally.readDespiteDamage, 1);
    EXPECT_EQ(tally.wrong, 1);
    EXPECT_EQ(tally.read, 1);
}

class TrapReads : public testing::TestWithParam<int> {};

TEST_P(TrapReads, NoWrongText)
{
    const int effort = GetParam();
    CcDMRead reader;
    TrapTally tally;
    for (std::uint32_t seed = 1; seed <= kPictures; ++seed) {
        const TrapScene scene = MakeTrapScene(seed);
        PixelBuffer bytes = GreyBytes(scene.image);
        tally.Add(scene, ReadAsDmread(reader, bytes, effort));
    }
    EXPECT_EQ(tally.pictures, kPictures);
    EXPECT_EQ(tally.wrong, 0);
    for (const std::string& c : tally.wrongCases)
        ADD_FAILURE() << "wrong text, seed " << c;
}

INSTANTIATE_TEST_SUITE_P(Effort, TrapReads, testing::Values(1, 2));

}  // namespace
