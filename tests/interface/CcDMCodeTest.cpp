/*
 * Tests the CcDMCode record: its defaults after construction, what Initialise restores, the range
 * checks of its setters, the table of symbol sizes, the centre and angle derived from the four
 * corners, the structured append bookkeeping and the status text. DriverWrites makes the writes a
 * read would make, through dm::reader::Record, so corners, set members and file ids can be set
 * without running a read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DMReader.h"
#include "reader/Record.h"

// Writes to the record as the read driver makes them.
struct DriverWrites {
    // Each helper wraps the record in a new dm::reader::Record and forwards one call; AddSetMember
    // returns 1 when it takes the symbol.
    static int AddSAInfo(CcDMCode& c, int p, int n) { return dm::reader::Record(c).AddSetMember(p, n); }
    static int CheckCodeFileID(CcDMCode& c, int id) { return dm::reader::Record(c).CheckFileId(id); }
    static void SetCorners(CcDMCode& c, CPoint a, CPoint b, CPoint d, CPoint e)
    {
        const CPoint corners[4] = {a, b, d, e};
        dm::reader::Record(c).SetCorners(corners);
    }
    // These read back the finder values that SetMinModuleSize derives.
    static int TrackStep(CcDMCode& c) { return dm::reader::Record(c).FinderSettings().TrackStep; }
    static int EdgeWindow(CcDMCode& c) { return dm::reader::Record(c).FinderSettings().EdgeWindow; }
    static int ProbeReach(CcDMCode& c) { return dm::reader::Record(c).FinderSettings().ProbeReach; }
    static int MaxDeviation(CcDMCode& c) { return dm::reader::Record(c).FinderSettings().MaxDeviation; }
};

using A = DriverWrites;

TEST(CcDMCode, DefaultsAfterConstruction)
{
    CcDMCode c;
    EXPECT_EQ(c.GetStraight(), 25);
    EXPECT_EQ(c.GetErrorCorrectionFlag(), 1);
    EXPECT_EQ(c.GetTimeout(), 1000);
    EXPECT_EQ(c.GetContrast(), 20);
    EXPECT_EQ(c.GetEdgeAdapt(), 50);
    EXPECT_EQ(c.GetMaxGap(), 4);
    EXPECT_EQ(c.GetMinModuleSize(), 6);
    EXPECT_EQ(c.GetError(), 0);
    EXPECT_EQ(c.GetFNC1(), -1);
    EXPECT_EQ(c.GetTextLen(), 0);
    ASSERT_NE(c.GetText(), nullptr);
    EXPECT_EQ(c.GetText()[0], 0);
    EXPECT_EQ(c.GetSize().cx, 0);
    EXPECT_EQ(c.GetSize().cy, 0);
}

TEST(CcDMCode, InitialiseRestoresParametersAndOptionallyTheSet)
{
    CcDMCode c;
    c.SetMinModuleSize(9);
    c.SetTimeout(5);
    ASSERT_EQ(A::AddSAInfo(c, 1, 2), 1);
    // Initialise(0) brings back the default module size, gap and timeout but keeps the structured
    // append set; Initialise(1) also empties the set.
    c.Initialise(0);
    EXPECT_EQ(c.GetMinModuleSize(), 6);
    EXPECT_EQ(c.GetMaxGap(), 4);
    EXPECT_EQ(c.GetTimeout(), 1000);
    EXPECT_EQ(c.GetSAInfo(nullptr, nullptr), 1) << "Initialise(0) keeps the set";
    c.Initialise(1);
    EXPECT_EQ(c.GetSAInfo(nullptr, nullptr), 0);
}

TEST(CcDMCode, MinModuleSizeValidatesAndDerivesTracking)
{
    CcDMCode c;
    // Only 2 to 100 is accepted; a refused value returns 0 and the size stays 6.
    EXPECT_EQ(c.SetMinModuleSize(1), 0);
    EXPECT_EQ(c.SetMinModuleSize(101), 0);
    EXPECT_EQ(c.GetMinModuleSize(), 6);
    // A module size of 7 gives a track step and edge window of 3, a probe reach and maximum
    // deviation of 7, and also sets the maximum gap to 7.
    EXPECT_EQ(c.SetMinModuleSize(7), 1);
    EXPECT_EQ(A::TrackStep(c), 3);
    EXPECT_EQ(A::EdgeWindow(c), 3);
    EXPECT_EQ(A::ProbeReach(c), 7);
    EXPECT_EQ(A::MaxDeviation(c), 7);
    EXPECT_EQ(c.GetMaxGap(), 7);
    EXPECT_EQ(c.SetMinModuleSize(2), 1);
    EXPECT_EQ(c.SetMinModuleSize(100), 1);
}

TEST(CcDMCode, ContrastAcceptsOnlyAByte)
{
    CcDMCode c;
    // Only 0 to 255 is accepted, and a refused value keeps the contrast at 20.
    EXPECT_EQ(c.SetContrast(-1), 0);
    EXPECT_EQ(c.SetContrast(256), 0);
    EXPECT_EQ(c.GetContrast(), 20);
    EXPECT_EQ(c.SetContrast(255), 1);
    EXPECT_EQ(c.SetContrast(0), 1);
    EXPECT_EQ(c.GetContrast(), 0);
}

// An explicit rectangular extension size is how a caller asks for one, so
// SetSize takes them as it takes the ECC200 sizes, in row-column order.
TEST(CcDMCode, ExtensionSizesAreTableSizes)
{
    struct Case {
        int rows, columns, accepted;
    };
    // Each case is rows, columns and whether SetSize takes them; the refusals include 48 x 8 and
    // 36 x 20, which reverse accepted sizes.
    for (const Case& k : {Case{8, 48, 1}, Case{8, 144, 1}, Case{12, 88, 1}, Case{20, 36, 1}, Case{26, 64, 1},
                          Case{48, 8, 0}, Case{36, 20, 0}, Case{26, 56, 0}, Case{10, 48, 0}}) {
        SCOPED_TRACE(testing::Message() << k.rows << " x " << k.columns);
        CcDMCode c;
        // Starting from 10 x 10 shows that a refused size leaves the earlier one.
        c.SetSize(10, 10);
        EXPECT_EQ(c.SetSize(k.rows, k.columns), k.accepted);
        EXPECT_EQ(c.GetSize().cy, k.accepted ? k.rows : 10);
        EXPECT_EQ(c.GetSize().cx, k.accepted ? k.columns : 10);
    }
}

TEST(CcDMCode, SizeMustBeATableSizeInRowColumnOrder)
{
    CcDMCode c;
    // SetSize(rows, columns) stores rows in cy and columns in cx, so 8, 18 reads back as cx 18, cy
    // 8.
    EXPECT_EQ(c.SetSize(8, 18), 1);
    EXPECT_EQ(c.GetSize().cx, 18);
    EXPECT_EQ(c.GetSize().cy, 8);
    EXPECT_EQ(c.SetSize(18, 8), 0);
    EXPECT_EQ(c.GetSize().cx, 18) << "a rejected size changes nothing";
    // The CSize form takes cx first, so {18, 8} is 8 rows of 18 columns and is accepted.
    EXPECT_EQ(c.SetSize(CSize{18, 8}), 1);
    EXPECT_EQ(c.SetSize(11, 11), 0);
    EXPECT_EQ(c.SetSize(144, 144), 1);
    // The automatic size reads back as 0 x 0.
    c.SetAutoSize();
    EXPECT_EQ(c.GetSize().cx, 0);
    EXPECT_EQ(c.GetSize().cy, 0);
}

TEST(CcDMCode, CentreTruncatesTowardZero)
{
    CcDMCode c;
    // The centre is the corner average truncated toward zero: x sums to 2, and 2 / 4 gives 0;
    // below, x sums to -5, and -1.25 gives -1, not the floor -2.
    A::SetCorners(c, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    EXPECT_EQ(c.GetCentre().x, 0);
    EXPECT_EQ(c.GetCentre().y, 0);
    A::SetCorners(c, {-1, -1}, {-2, -2}, {-1, -1}, {-1, -1});
    EXPECT_EQ(c.GetCentre().x, -1);
    EXPECT_EQ(c.GetCentre().y, -1);
}

TEST(CcDMCode, AngleFollowsTheBottomArmInBothCornerOrders)
{
    const double pi = std::acos(-1.0);
    struct Case { CPoint to; double angle; };
    const Case cases[] = {
        {{20, 10}, 0.0}, {{10, 20}, pi / 2}, {{0, 10}, pi}, {{10, 0}, 3 * pi / 2}, {{20, 20}, pi / 4},
        {{20, 9}, 2 * pi - std::atan(0.1)},
    };
    CcDMCode c;
    for (const Case& k : cases) {
        // The angle is that of the third corner seen from corner 1 at (10, 10), with y growing
        // downward, kept within 0 to 2 pi: (20, 9) gives dx 10 and dy -1, so 2 pi - atan(0.1).
        A::SetCorners(c, {10, 30}, {10, 10}, k.to, {30, 30});
        const double a = c.GetAngle();
        EXPECT_NEAR(a, k.angle, 1e-9) << k.to.x << "," << k.to.y;
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 2 * pi);
    }
    CPoint first[4];
    POINT second[4];
    A::SetCorners(c, {1, 2}, {3, 4}, {5, 6}, {7, 8});
    // The CPoint form returns the stored order, while the POINT form starts one corner later:
    // second[0] is stored corner 1 (x 3) and second[3] is stored corner 0 (x 1).
    c.GetCorners(first);
    c.GetCorners(second);
    EXPECT_EQ(first[0].x, 1);
    EXPECT_EQ(second[0].x, 3);
    EXPECT_EQ(second[3].x, 1);
}

TEST(CcDMCode, StructuredAppendBookkeeping)
{
    CcDMCode c;
    // An empty set has no members and counts as complete.
    EXPECT_EQ(c.GetSAInfo(nullptr, nullptr), 0);
    EXPECT_EQ(c.IsSASetComplete(), 1);
    EXPECT_EQ(A::AddSAInfo(c, 2, 3), 1);
    EXPECT_EQ(c.IsSASetComplete(), 0);
    EXPECT_EQ(A::AddSAInfo(c, 1, 3), 1);
    EXPECT_EQ(A::AddSAInfo(c, 3, 3), 1);
    EXPECT_EQ(c.IsSASetComplete(), 1);
    int position = 0, total = 0;
    // Three members arrived in the order 2, 1, 3; the call returns the count and writes position 3
    // and total 3.
    EXPECT_EQ(c.GetSAInfo(&position, &total), 3);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(total, 3);

    struct Bad { int p, n, error; };
    // Each case is refused with its own error: position 2 again gives 143, a total of 4 against
    // the set's 3 gives 144, and position 4 of 3, position 0 or a total of 17 gives 140.
    for (const Bad& b : {Bad{2, 3, 143}, Bad{4, 4, 144}, Bad{4, 3, 140}, Bad{0, 3, 140}, Bad{1, 17, 140}}) {
        EXPECT_EQ(A::AddSAInfo(c, b.p, b.n), 0);
        EXPECT_EQ(c.GetError(), b.error);
        EXPECT_EQ(c.GetSAInfo(&position, &total), 3) << "a refused symbol changes nothing";
        EXPECT_EQ(position, 3);
    }
    c.ResetSAInfo();
    EXPECT_EQ(c.GetSAInfo(nullptr, nullptr), 0);
    EXPECT_EQ(c.IsSASetComplete(), 1);
    // The first file id is taken and kept; a different one is refused with 141, and the first
    // stays.
    EXPECT_EQ(A::CheckCodeFileID(c, 1001), 1);
    EXPECT_EQ(c.GetCodeFileID(), 1001);
    EXPECT_EQ(A::CheckCodeFileID(c, 1002), 0);
    EXPECT_EQ(c.GetError(), 141);
    EXPECT_EQ(c.GetCodeFileID(), 1001);
}

TEST(CcDMCode, ReportErrorComposesStatusAndProgressTexts)
{
    struct Case { int error, progress; const char* text; };
    const Case cases[] = {
        {130, 154, "No errors [Data decoded]"},
        {0, 145, "Unknown error [No edges found]"},
        {137, 148, "ROI is not a supported type [Other edges of code found]"},
        {141, 150, "New symobol does not match structured append file ID [Valid sized symbol found]"},
        {144, 153, "Structured append set size does not match [Error correction successful]"},
        {129, 155, "Unknown error [Unknown progress]"},
        {145, 130, "No edges found [No errors]"},  // one table serves both kinds
    };
    // ReportText puts the status text, then the progress text in brackets; 0 and 129 read as
    // unknown errors and 155 as unknown progress.
    for (const Case& k : cases)
        EXPECT_EQ(dm::ReportText(k.error, k.progress), k.text);
    // A fresh record: no status yet, no progress.
    CcDMCode c;
    // A new record holds no status and no progress, so both parts read as unknown.
    EXPECT_EQ(c.ReportError(), "Unknown error [Unknown progress]");
}
