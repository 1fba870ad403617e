/*
 * Checks the least-squares fit of b on a and its residual: known fits, a steep side fitted with
 * the coordinates swapped, skipped points and refusals. FitLine returns 0 on success, and -1 with
 * both outputs set to 0 when no line can be drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "edges/LineFit.h"

using namespace dm::edges;

TEST(LineFit, FitsAndResiduals)
{
    struct Case { std::vector<int> a, b; double slope, intercept, residual; };
    // The second case's residual is a root mean square: the fit 0.2 + 0.2a leaves errors -0.2,
    // 0.6, -0.6 and 0.2, and their squares average 0.2.
    const Case cases[] = {
        {{0, 1, 2}, {1, 3, 5}, 2.0, 1.0, 0.0},
        {{0, 1, 2, 3}, {0, 1, 0, 1}, 0.2, 0.2, std::sqrt(0.2)},
        {{10, 20, 30}, {7, 4, 1}, -0.3, 10.0, 0.0},  // falling line
    };
    for (const Case& c : cases) {
        double intercept = -1, slope = -1;
        const int n = static_cast<int>(c.a.size());
        ASSERT_EQ(FitLine(c.a.data(), c.b.data(), n, intercept, slope), 0);
        EXPECT_NEAR(slope, c.slope, 1e-12);
        EXPECT_NEAR(intercept, c.intercept, 1e-12);
        EXPECT_NEAR(LineResidual(c.a.data(), c.b.data(), n, intercept, slope), c.residual, 1e-12);
    }
}

// The finder fits each side with the coordinate of larger extent as the
// independent one: a steep side as x over y.
TEST(LineFit, SteepSideFittedAsXOverY)
{
    const int xs[] = {100, 101, 102, 103};
    const int ys[] = {0, 10, 20, 30};
    double intercept = 0, slope = 0;
    ASSERT_EQ(FitLine(ys, xs, 4, intercept, slope), 0);
    EXPECT_NEAR(slope, 0.1, 1e-12);
    EXPECT_NEAR(intercept, 100.0, 1e-12);
}

TEST(LineFit, SkippedPointsLeaveTheFitButNotTheResidual)
{
    const int a[] = {0, kSkipPoint, 1, 2};
    const int b[] = {1, 50, 3, 5};
    double intercept = 0, slope = 0;
    ASSERT_EQ(FitLine(a, b, 4, intercept, slope), 0);
    EXPECT_NEAR(slope, 2.0, 1e-12);
    EXPECT_NEAR(intercept, 1.0, 1e-12);
    // The three real points lie exactly on b = 1 + 2a, so the whole residual comes from the
    // skipped entry.
    EXPECT_GT(LineResidual(a, b, 4, intercept, slope), 1000.0);
}

TEST(LineFit, NoLineThroughNoPointsOrOneColumn)
{
    const int a[] = {kSkipPoint, 4, 4, 4};
    const int b[] = {0, 1, 2, 3};
    double intercept = 9, slope = 9;
    EXPECT_EQ(FitLine(a, b, 0, intercept, slope), -1);
    EXPECT_EQ(intercept, 0.0);
    EXPECT_EQ(slope, 0.0);
    EXPECT_EQ(FitLine(a, b, 1, intercept, slope), -1);  // only a skipped point
    // The outputs are set back to 9 so that the next call's zeroing can be seen again.
    intercept = slope = 9;
    EXPECT_EQ(FitLine(a, b, 4, intercept, slope), -1);  // all at a = 4
    EXPECT_EQ(intercept, 0.0);
    EXPECT_EQ(slope, 0.0);
    EXPECT_EQ(LineResidual(a, b, 0, 0.0, 0.0), 0.0);
}
