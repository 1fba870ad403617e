#include <gtest/gtest.h>

#include "Options.h"
#include "cli/RunDmread.h"
#include "imageio/TempDir.h"

// Usage errors end with status 2 and a message, before any image is read.
TEST(DmreadUsage, BadArgumentsExitWithTwo)
{
    TempDir dir;
    const QString a = dir.Write("a.png", BlankPng());
    const QString b = dir.Write("b.png", BlankPng());
    const QStringList cases[] = {
        {},
        {"--module-size", "1", a},
        {"--module-size", "101", a},
        {"--rows", "145", a},
        {"--columns", "-1", a},
        {"--adaptive", "101", a},
        {"--timeout", "soon", a},
        {"--roi", "1,2,3", a},
        {"--roi", "1,2,3,4,5", a},
        {"-j", "0", a},
        {"--raw", "--json", a},
        {"--raw", a, b},
        {"--no-such-option", a},
        {"--csv", dir.Path("missing-folder/out.csv"), a},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const DmreadRun run = RunDmread(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(run.err.isEmpty());
    }
}

TEST(DmreadUsage, HelpListsTheReaderPropertiesWithTheirDefaults)
{
    const DmreadRun run = RunDmread({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--edge-threshold N=20", "--module-size N=6", "--timeout MS=1000",
                               "--straightness N=0", "--rows N=0", "--columns N=0", "--gap N=0",
                               "--adaptive N=50", "--zoom", "--no-ecc", "--mirror", "--roi", "--try-harder",
                               "--json", "--csv", "--raw", "-r,", "-j,"})
        EXPECT_TRUE(run.out.contains(option)) << option;
}

TEST(DmreadUsage, RoiTakesFourIntegers)
{
    const auto roi = ParseRoi("10,-2,300,400");
    ASSERT_TRUE(roi);
    EXPECT_EQ(roi->left, 10);
    EXPECT_EQ(roi->top, -2);
    EXPECT_EQ(roi->right, 300);
    EXPECT_EQ(roi->bottom, 400);
    for (const char* bad : {"", "1,2,3", "1,2,3,", "1,2,3,4,", "a,b,c,d", "1 ,2,3,4", "1,2,3,4x", "99999999999,1,2,3"})
        EXPECT_FALSE(ParseRoi(bad)) << bad;
}
