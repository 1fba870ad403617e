#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

#include "cli/RunDmread.h"
#include "imageio/TempDir.h"

// A picture without a symbol: a no-read with the engine's report, exit 1.
TEST(DmreadRead, NoReadReportsTheEnginesStatus)
{
    TempDir dir;
    const QString blank = dir.Write("blank.png", BlankPng());
    const DmreadRun run = RunDmread({"--json", blank});
    EXPECT_EQ(run.exitCode, 1);
    const auto j = nlohmann::json::parse(run.out.toStdString());
    EXPECT_EQ(j["decoded"], false);
    EXPECT_EQ(j["text"], "");
    EXPECT_EQ(j["flags"].get<int>() & 16, 16);
    EXPECT_GE(j["progress"].get<int>(), 145);
    EXPECT_EQ(j["image"]["bits_per_pixel"], 8);
    EXPECT_EQ(j["attempt"], "as given");
    EXPECT_TRUE(run.err.contains("no symbol read (" + QByteArray::fromStdString(j["report"].get<std::string>()) + ")"));
}

// A region that does not fit the image is refused by the engine's view; the
// whole image is read and the user is told.
TEST(DmreadRead, RegionOutsideTheImageIsReportedAndIgnored)
{
    TempDir dir;
    const QString blank = dir.Write("blank.png", BlankPng(60, 40));
    const DmreadRun run = RunDmread({"--roi", "0,0,60,39", blank});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("region of interest does not fit the 60 x 40 image")) << run.err.toStdString();
}
