// One settings type sets up the record for dmread, the Read command and the
// batch run.
#include <gtest/gtest.h>

#include "DMReader.h"
#include "ReaderSettings.h"

using dorvane::ReaderSettings;

TEST(ReaderSettings, ApplySetsEveryProperty)
{
    ReaderSettings s;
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
    CcDMCode code;
    s.Apply(code, 1);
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
TEST(ReaderSettings, DefaultsLeaveTheRecordsOwnChoices)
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
        ReaderSettings s;
        s.rows = c.rows;
        s.columns = c.columns;
        s.moduleSize = c.moduleSize;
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
