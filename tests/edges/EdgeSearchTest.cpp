// The edge search on value profiles: thresholds, modes, keeping rules,
// sub-pixel offsets and the bound on the record array.
#include <gtest/gtest.h>

#include <vector>

#include "edges/CEdgeTracker.h"

namespace {

std::vector<int> Runs(std::initializer_list<std::pair<int, int>> runs)
{
    std::vector<int> v;
    for (const auto& [count, value] : runs)
        v.insert(v.end(), count, value);
    return v;
}

// Eight bars of eight values alternating 200 and 50: edges at 7, 15, ..., 55.
std::vector<int> Bars()
{
    std::vector<int> v;
    for (int bar = 0; bar < 8; ++bar)
        v.insert(v.end(), 8, bar % 2 == 0 ? 200 : 50);
    return v;
}

// Sets up a tracker with half window 3, threshold 20, mode 0 and StopAt 0, reading into an array
// one slot longer than Capacity; the extra slot holds ordinal -42, so any write past Capacity
// shows as GuardIntact() failing.
struct ProfileScan {
    explicit ProfileScan(int capacity = 10) : records(capacity + 1)
    {
        tracker.Image = &image;  // required, though a profile is read
        tracker.HalfWindow = 3;
        tracker.Threshold = 20;
        tracker.Mode = 0;
        tracker.StopAt = 0;
        tracker.Records = records.data();
        tracker.Capacity = capacity;
        records.back().Ordinal = -42;  // guard beyond the capacity
    }
    // Returns what ScanProfile returns: the number of edges kept, or -1 when the settings are
    // refused, as the last tests show.
    int Run(const std::vector<int>& values) { return tracker.ScanProfile(values.data(), static_cast<int>(values.size())); }
    bool GuardIntact() const { return records.back().Ordinal == -42; }

    CDib image;
    CEdgeTracker tracker;
    std::vector<EdgeRecord> records;
};

}  // namespace

TEST(EdgeSearch, StepEdgeIsReducedToItsStrongestPosition)
{
    const std::vector<int> falling = Runs({{10, 200}, {10, 50}});
    for (int mode : {0, 1}) {
        ProfileScan s;
        s.tracker.Mode = mode;
        ASSERT_EQ(s.Run(falling), 1) << "mode " << mode;
        const EdgeRecord& r = s.records[0];
        EXPECT_EQ(r.Ordinal, 1);
        EXPECT_EQ(r.Position, 9);  // first of the two equal maxima at 9 and 10
        EXPECT_EQ(r.Direction, 1);
        EXPECT_EQ(r.Strength, 150);
        EXPECT_EQ(r.SubPixel, 50);
    }
    // The same tracker scans both profiles, so the falling profile's result of 0 shows mode -1
    // rejects falling edges rather than finding nothing at all.
    ProfileScan rising;
    rising.tracker.Mode = -1;
    EXPECT_EQ(rising.Run(falling), 0);
    const std::vector<int> up = Runs({{10, 50}, {10, 200}});
    ASSERT_EQ(rising.Run(up), 1);
    EXPECT_EQ(rising.records[0].Direction, -1);
    EXPECT_EQ(rising.records[0].Position, 9);
}

TEST(EdgeSearch, SubPixelFollowsTheNeighbouringGradients)
{
    // With w = 1 the gradients at 7 to 10 are 50, 140, 100, 10: the peak at 8
    // has d1 = 140 - 50 = 90 and d2 = 140 - 100 = 40, so t = 9000 / 130 = 69.
    const std::vector<int> ramp = Runs({{8, 200}, {1, 150}, {1, 60}, {10, 50}});
    ProfileScan s;
    s.tracker.HalfWindow = 1;
    ASSERT_EQ(s.Run(ramp), 1);
    const EdgeRecord& r = s.records[0];
    EXPECT_EQ(r.Position, 8);
    EXPECT_EQ(r.Strength, 140);
    EXPECT_EQ(r.SubPixel, 19);  // (69 + 50) mod 100
}

TEST(EdgeSearch, ThresholdMustBeExceeded)
{
    const std::vector<int> falling = Runs({{10, 200}, {10, 50}});
    ProfileScan s;
    // Strength must be strictly greater than Threshold: the 200 to 50 step gives 150, so 150 keeps
    // nothing and 149 keeps the edge.
    s.tracker.Threshold = 150;  // the strongest gradient equals it
    EXPECT_EQ(s.Run(falling), 0);
    s.tracker.Threshold = 149;
    EXPECT_EQ(s.Run(falling), 1);
}

TEST(EdgeSearch, SignChangeSplitsANarrowLineIntoTwoEdges)
{
    ProfileScan s;
    // The two-value dip is narrower than the window, so each edge reaches only 100, not the full
    // 150; the change of the gradient's sign between them yields a falling edge at 8 and a rising
    // edge at 12, and Ordinal keeps counting across them.
    ASSERT_EQ(s.Run(Runs({{10, 200}, {2, 50}, {10, 200}})), 2);
    EXPECT_EQ(s.records[0].Position, 8);
    EXPECT_EQ(s.records[0].Direction, 1);
    EXPECT_EQ(s.records[0].Strength, 100);
    EXPECT_EQ(s.records[1].Position, 12);
    EXPECT_EQ(s.records[1].Direction, -1);
    EXPECT_EQ(s.records[1].Strength, 100);
    EXPECT_EQ(s.records[1].Ordinal, 2);
}

TEST(EdgeSearch, ShortLinesExamineNothingOrOnePosition)
{
    ProfileScan s;
    // With w = 3, a line of 2w values leaves no position with a full window on both sides; 2w + 1
    // leaves only the middle position 3, across which the window sees 200 to 50.
    const std::vector<int> six = Runs({{3, 200}, {3, 50}});  // N = 2w
    EXPECT_EQ(s.Run(six), 0);
    const std::vector<int> seven = Runs({{3, 200}, {1, 120}, {3, 50}});  // N = 2w + 1
    ASSERT_EQ(s.Run(seven), 1);
    EXPECT_EQ(s.records[0].Position, 3);
    EXPECT_EQ(s.records[0].Strength, 150);
}

TEST(EdgeSearch, KeepingRules)
{
    // Bars() gives seven edges. StopAt 0 fills counted slots up to Capacity - 1, and the last slot
    // is overwritten by each later edge, ending at 55; StopAt k > 0 keeps only the k-th edge, -1
    // only the last, and a StopAt past the seventh edge keeps nothing.
    struct Case { int stopAt; int capacity; int expected; std::vector<int> positions; };
    const Case cases[] = {
        {0, 5, 4, {7, 15, 23, 31, 55}},  // slot 4 holds the latest, uncounted edge
        {0, 10, 7, {7, 15, 23, 31, 39, 47, 55}},
        {1, 5, 1, {7}},
        {2, 5, 1, {15}},
        {-1, 5, 1, {55}},
        {9, 5, 0, {}},  // the stop edge never comes
    };
    for (const Case& c : cases) {
        // A fresh scan per case places the guard directly after that case's capacity.
        ProfileScan s(c.capacity);
        s.tracker.StopAt = c.stopAt;
        EXPECT_EQ(s.Run(Bars()), c.expected) << "StopAt " << c.stopAt << " capacity " << c.capacity;
        for (std::size_t i = 0; i < c.positions.size(); ++i)
            EXPECT_EQ(s.records[i].Position, c.positions[i]) << "StopAt " << c.stopAt << " record " << i;
        EXPECT_TRUE(s.GuardIntact());
    }
}

TEST(EdgeSearch, StopAtTwoOnASingleEdgeKeepsNothing)
{
    ProfileScan s;
    s.tracker.StopAt = 2;
    // The profile has one edge, so the second edge that StopAt 2 asks for never arrives and
    // nothing is kept.
    EXPECT_EQ(s.Run(Runs({{10, 200}, {10, 50}})), 0);
}

TEST(EdgeSearch, CapacityOfOneKeepsOnlyTheLatestUncounted)
{
    ProfileScan s(1);
    // With capacity 1 no slot is counted, yet records[0] still ends holding the last edge at 55,
    // and records[1], the guard, is untouched.
    EXPECT_EQ(s.Run(Bars()), 0);
    EXPECT_EQ(s.records[0].Position, 55);
    EXPECT_TRUE(s.GuardIntact());
}

TEST(EdgeSearch, UnusableSettingsAreRefused)
{
    const std::vector<int> v = Bars();
    {
        ProfileScan s;
        s.tracker.Image = nullptr;
        EXPECT_EQ(s.Run(v), -1);
    }
    {
        ProfileScan s;
        EXPECT_EQ(s.tracker.ScanProfile(v.data(), 0), -1);
        EXPECT_EQ(s.tracker.ScanProfile(nullptr, 5), -1);
    }
    {
        ProfileScan s;
        s.tracker.HalfWindow = 0;  // the gradient divides by it
        EXPECT_EQ(s.Run(v), -1);
    }
    {
        ProfileScan s;
        s.tracker.Records = nullptr;
        EXPECT_EQ(s.Run(v), -1);
        ProfileScan t;
        t.tracker.Capacity = 0;
        EXPECT_EQ(t.Run(v), -1);
    }
}

// Once a profile is set, later scans read it; a line longer than the profile
// must not read past its end.
TEST(EdgeSearch, LineLongerThanTheProfileIsRefused)
{
    ProfileScan s;
    const std::vector<int> v = Runs({{10, 200}, {10, 50}});
    ASSERT_EQ(s.Run(v), 1);
    // Scan(0) reads the stored profile from StartX to EndX: 0 to 19 is 20 points, the profile's
    // length, while 0 to 40 would need 41.
    s.tracker.StartX = 0;
    s.tracker.EndX = 19;
    EXPECT_EQ(s.tracker.Scan(0), 1);  // 20 points: the profile suffices
    s.tracker.EndX = 40;
    EXPECT_EQ(s.tracker.Scan(0), -1);
}

TEST(EdgeSearch, LargeProfileValuesDoNotOverflow)
{
    ProfileScan s;
    s.tracker.Threshold = 1000000;
    // The two levels differ by 4e9, beyond the range of int, yet the test needs a falling edge at
    // 9 with a positive strength above the threshold, so the gradient must be formed in a wider
    // type.
    const std::vector<int> v = Runs({{10, 2000000000}, {10, -2000000000}});
    ASSERT_EQ(s.Run(v), 1);
    EXPECT_EQ(s.records[0].Position, 9);
    EXPECT_EQ(s.records[0].Direction, 1);
    EXPECT_GT(s.records[0].Strength, 1000000);
}
