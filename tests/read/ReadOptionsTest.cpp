// One options type sets up the record for every face, and one table names
// every option's default and range.
#include <gtest/gtest.h>

#include "DMReader.h"
#include "ReadOptions.h"

using dorvane::OptionRow;
using dorvane::ReadOptions;

TEST(ReadOptions, ApplySetsEveryProperty)
{
    ReadOptions s;
    s.edgeThreshold = 35;
    s.adaptive = 70;
    s.moduleSize = 8;
    s.timeout = 250;
    s.rows = 16;
    s.columns = 48;
    s.noEcc = true;
    s.straightness = 40;
    s.gap = 11;
    s.strict = true;
    s.effort = 1;
    CcDMCode code;
    s.Apply(code);
    EXPECT_EQ(code.GetContrast(), 35);
    EXPECT_EQ(code.GetEdgeAdapt(), 70);
    EXPECT_EQ(code.GetMinModuleSize(), 8);
    EXPECT_EQ(code.GetTimeout(), 250);
    EXPECT_EQ(code.GetSize().cy, 16);
    EXPECT_EQ(code.GetSize().cx, 48);
    EXPECT_EQ(code.GetErrorCorrectionFlag(), 0);
    EXPECT_EQ(code.GetEffort(), 1);
    EXPECT_EQ(code.GetStraight(), 40);
    EXPECT_EQ(code.GetMaxGap(), 11);  // not the module size's own gap
    EXPECT_EQ(code.GetStrict(), 1);
}

// Zeros keep the record's own choices: the size found automatically, the
// default straightness and the gap that the module size sets; a record
// used before starts afresh.
TEST(ReadOptions, DefaultsLeaveTheRecordsOwnChoices)
{
    struct Case { int rows, columns, moduleSize; int expectRows, expectColumns, expectModule, expectGap; };
    const Case cases[] = {
        {0, 0, 9, 0, 0, 9, 9},       // automatic size; gap follows the module size
        {12, 12, 6, 12, 12, 6, 6},
        {13, 13, 6, 0, 0, 6, 6},     // no such size: automatic
        {0, 0, 1, 0, 0, 6, 4},       // module size refused: the defaults stay
    };
    for (const Case& c : cases) {
        CcDMCode code;
        code.SetStraight(90);
        code.SetEffort(2);
        code.SetStrict(1);
        ReadOptions s;
        s.rows = c.rows;
        s.columns = c.columns;
        s.moduleSize = c.moduleSize;
        s.effort = 0;
        s.strict = false;
        s.Apply(code);
        EXPECT_EQ(code.GetSize().cy, c.expectRows) << c.rows << "x" << c.columns;
        EXPECT_EQ(code.GetSize().cx, c.expectColumns);
        EXPECT_EQ(code.GetMinModuleSize(), c.expectModule);
        EXPECT_EQ(code.GetMaxGap(), c.expectGap);
        EXPECT_EQ(code.GetStraight(), 25);
        EXPECT_EQ(code.GetEffort(), 0);
        EXPECT_EQ(code.GetStrict(), 0);
        EXPECT_EQ(code.GetErrorCorrectionFlag(), 1);
    }
}

// Trying harder gives a read at effort 0 the second sampling, unless the
// fallback is left out; the higher efforts stay as they are.
TEST(ReadOptions, TryingHarderRaisesOnlyEffortZero)
{
    struct Case { int effort; bool tryHarder, noFallback; int engine; };
    const Case cases[] = {{0, false, false, 0}, {0, true, false, 1}, {0, true, true, 0}, {1, true, true, 1},
                          {2, true, false, 2}, {2, false, true, 2}};
    for (const Case& c : cases) {
        ReadOptions o;
        o.effort = c.effort;
        o.tryHarder = c.tryHarder;
        o.noFallback = c.noFallback;
        CcDMCode code;
        o.Apply(code);
        EXPECT_EQ(code.GetEffort(), c.engine) << c.effort << c.tryHarder << c.noFallback;
    }
}

// The table's defaults are a fresh ReadOptions' values, and every default
// lies in its range; the reader properties' defaults are the engine
// record's own after Initialise.
TEST(ReadOptions, TableDefaultsAreTheStructsAndTheEnginesDefaults)
{
    const ReadOptions fresh;
    for (const OptionRow& row : dorvane::OptionTable()) {
        EXPECT_EQ(row.get(fresh), row.defaultValue) << row.name;
        EXPECT_TRUE(dorvane::CheckValue(row, row.defaultValue).empty()) << row.name;
        EXPECT_FALSE(dorvane::CheckValue(row, row.max + 1).empty()) << row.name;
        EXPECT_FALSE(dorvane::CheckValue(row, row.min - 1).empty()) << row.name;
        ReadOptions o;
        row.set(o, row.max);
        EXPECT_EQ(row.get(o), row.max) << row.name;
    }
    CcDMCode code;
    code.Initialise(1);
    const auto def = [](const char* name) { return dorvane::FindOption(name)->defaultValue; };
    EXPECT_EQ(code.GetContrast(), def("edge_threshold"));
    EXPECT_EQ(code.GetEdgeAdapt(), def("adaptive"));
    EXPECT_EQ(code.GetMinModuleSize(), def("module_size"));
    EXPECT_EQ(code.GetTimeout(), def("timeout"));
    EXPECT_EQ(dorvane::FindOption("no_such_option"), nullptr);
}

// The table's ranges are the engine's: the ends are taken, one beyond is refused.
TEST(ReadOptions, RangesAreTheEnginesRanges)
{
    const OptionRow& module = *dorvane::FindOption("module_size");
    EXPECT_EQ(CcDMCode().SetMinModuleSize(static_cast<int>(module.min)), 1);
    EXPECT_EQ(CcDMCode().SetMinModuleSize(static_cast<int>(module.max)), 1);
    EXPECT_EQ(CcDMCode().SetMinModuleSize(static_cast<int>(module.min - 1)), 0);
    EXPECT_EQ(CcDMCode().SetMinModuleSize(static_cast<int>(module.max + 1)), 0);
    const OptionRow& contrast = *dorvane::FindOption("edge_threshold");
    EXPECT_EQ(CcDMCode().SetContrast(static_cast<int>(contrast.min)), 1);
    EXPECT_EQ(CcDMCode().SetContrast(static_cast<int>(contrast.max)), 1);
    EXPECT_TRUE(dorvane::CheckSize(0, 0).empty());
    EXPECT_TRUE(dorvane::CheckSize(8, 18).empty());
    EXPECT_FALSE(dorvane::CheckSize(13, 13).empty());
    EXPECT_FALSE(dorvane::CheckSize(12, 0).empty());
}
