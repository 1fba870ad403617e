// The limits of a run hold: the time limit covers all attempts at an image,
// and the pixels decoded at once are bounded on any number of threads.
#include <gtest/gtest.h>

#include <QImage>

#include <nlohmann/json.hpp>

#include <atomic>
#include <random>
#include <thread>

#include "PixelBudget.h"
#include "cli/PictureFiles.h"
#include "cli/RunDmread.h"
#include "imageio/TempDir.h"

// --timeout bounds the image, not each attempt: on a noise picture, where
// every --try-harder attempt runs until it is stopped, the reads together
// take about the limit, far below one limit per attempt (eleven more).
TEST(DmreadLimits, TimeoutCoversEveryAttemptOfAnImage)
{
    TempDir dir;
    QImage noise(1500, 1500, QImage::Format_Grayscale8);
    std::mt19937 rng(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.scanLine(y)[x] = static_cast<uchar>(rng() & 0xFF);
    const QString path = dir.Path("noise.png");
    ASSERT_TRUE(noise.save(path));
    const DmreadRun run = RunDmread({"--json", "--try-harder", "--module-size", "6", "--timeout", "60", path});
    EXPECT_EQ(run.exitCode, 1);
    const auto j = nlohmann::json::parse(run.out.toStdString());
    EXPECT_EQ(j["decoded"], false);
    EXPECT_EQ(j["timed_out"], true);
    EXPECT_LT(j["attempts"].get<int>(), 12) << "the limit was reached before the last attempt";
    EXPECT_LT(j["read_time"].get<double>(), 0.3) << "six times the limit, half of one limit per attempt";
}

// --max-pixels refuses a larger picture from its header, with the limit in
// the message; a smaller one reads. A GIF claiming 10000 x 10000 pixels in
// a few bytes is refused as cut before any pixel is taken.
TEST(DmreadLimits, PixelLimitRefusesLargePicturesFromTheirHeader)
{
    TempDir dir;
    const QString gif = dir.Write("big.gif", PlainGif(400, 300));
    const DmreadRun refused = RunDmread({"--max-pixels", "100000", gif});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("image too large: 400 x 300 pixels, more than the limit of 100000"))
        << refused.err.toStdString();
    EXPECT_TRUE(RunDmread({"--max-pixels", "120000", gif}).err.contains("no symbol read"));

    const DmreadRun claim = RunDmread({"-j", "4", dir.Write("claim.gif", PlainGif(10000, 10000, 8))});
    EXPECT_EQ(claim.exitCode, 1);
    EXPECT_TRUE(claim.err.contains("truncated GIF file")) << claim.err.toStdString();
}

// Threads share the budget: a share that does not fit waits until enough is
// given back; a share larger than the budget is the whole budget.
TEST(DmreadLimits, PixelBudgetMakesThreadsWait)
{
    dorvane::PixelBudget budget(100);
    dorvane::PixelBudget::Share first = budget.Take(70);
    std::atomic<bool> taken{false};
    std::thread second([&] {
        dorvane::PixelBudget::Share share = budget.Take(50);
        taken = true;
        EXPECT_EQ(share.Pixels(), 50);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(taken) << "70 + 50 pixels do not fit a budget of 100";
    first.Release();
    second.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(budget.Take(1000).Pixels(), 100);
}
