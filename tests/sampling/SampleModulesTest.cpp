#include <gtest/gtest.h>

#include <cmath>

#include "ByteImage.h"
#include "SamplingHarness.h"
#include "decoding/SymbolTable.h"
#include "interface/StatusCodes.h"


namespace {

// Grey level of module (row, col) in the synthetic grids: distinct enough that
// a shifted or transposed sampling shows.
int ModuleLevel(int row, int col)
{
    return 20 + (row * 7 + col * 13) % 200;
}

// Symbol row / column of mapping-matrix cell index i: the border pair of every
// data region is skipped.
int SymbolIndex(int i, int region)
{
    return 1 + i + 2 * (i / region);
}

struct Fixture {
    ByteImage image;
    CcDMCode code;
    dmtest::SamplingDriver reader;
    explicit Fixture(int size, std::uint8_t fill = 255) : image(size, size, fill)
    {
        reader.Attach(&image.view, &code);
    }
};

}  // namespace

// An upright grid of 10-pixel modules whose levels identify their module:
// every cell of the three grids must come from the right symbol module, with
// the region borders left out, row 0 at the timing side and column 0 at the
// solid arm.
TEST(SampleModules, UprightGridLandsInTheMappingMatrix)
{
    const int indices[] = {0, 9, 15, 24, 26, 28};  // 10x10, 32x32, 64x64, 8x18, 12x26, 16x36
    for (int index : indices) {
        const dm::SymbolAttributes& a = dm::kSymbolTable[index];
        const int pitch = 10;
        Fixture f(a.columns * pitch + 4);
        for (int y = 0; y < a.rows * pitch; ++y)
            for (int x = 0; x < a.columns * pitch; ++x)
                f.image.Set(x, y, static_cast<std::uint8_t>(ModuleLevel(y / pitch, x / pitch)));
        const CPoint corners[4] = {{0, 0}, {0, a.rows * pitch}, {a.columns * pitch, a.rows * pitch}, {a.columns * pitch, 0}};
        f.reader.SetCorners(corners);
        f.reader.Prepare(index);
        f.reader.SampleModules();

        ASSERT_EQ(f.reader.MapRows(), dm::MappingRows(a));
        ASSERT_EQ(f.reader.MapCols(), dm::MappingColumns(a));
        for (int y = 0; y < f.reader.MapRows(); ++y)
            for (int x = 0; x < f.reader.MapCols(); ++x) {
                const int want = ModuleLevel(SymbolIndex(y, a.regionRows), SymbolIndex(x, a.regionColumns));
                ASSERT_EQ(f.reader.SampleMedian().GetAt(x, y), want) << index << ": " << x << "," << y;
                ASSERT_EQ(f.reader.SampleMin().GetAt(x, y), want);
                ASSERT_EQ(f.reader.SampleMax().GetAt(x, y), want);
            }
    }
}

// The same on a rotated and sheared quadrilateral: the straight-line grid
// between the corners still hits the middle of every module.
TEST(SampleModules, RotatedGridIsSampledModuleByModule)
{
    const int index = 10;  // 36 x 36, two regions each way
    const dm::SymbolAttributes& a = dm::kSymbolTable[index];
    const double pitch = 9.0;
    const double angle = 0.52;  // about 30 degrees
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double ox = 170, oy = 10;  // corner 0
    // Module (row, col) sits at corner0 + col*u + row*v, v = u turned by +90 degrees.
    auto point = [&](double row, double col) {
        return std::pair<double, double>{ox + pitch * (col * ux - row * uy), oy + pitch * (col * uy + row * ux)};
    };
    Fixture f(520);
    for (int y = 0; y < f.image.height; ++y)
        for (int x = 0; x < f.image.width; ++x) {
            const double dx = x + 0.5 - ox, dy = y + 0.5 - oy;
            const double col = (dx * ux + dy * uy) / pitch, row = (-dx * uy + dy * ux) / pitch;
            if (row >= 0 && row < a.rows && col >= 0 && col < a.columns)
                f.image.Set(x, y, static_cast<std::uint8_t>(ModuleLevel(static_cast<int>(row), static_cast<int>(col))));
        }
    auto corner = [&](double row, double col) {
        const auto p = point(row, col);
        return CPoint{static_cast<int>(std::lround(p.first)), static_cast<int>(std::lround(p.second))};
    };
    const CPoint corners[4] = {corner(0, 0), corner(a.rows, 0), corner(a.rows, a.columns), corner(0, a.columns)};
    f.reader.SetCorners(corners);
    f.reader.Prepare(index);
    f.reader.SampleModules();
    for (int y = 0; y < f.reader.MapRows(); ++y)
        for (int x = 0; x < f.reader.MapCols(); ++x)
            ASSERT_EQ(f.reader.SampleMedian().GetAt(x, y),
                      ModuleLevel(SymbolIndex(y, a.regionRows), SymbolIndex(x, a.regionColumns)))
                << x << "," << y;
}

// The five sample points of the cell (10,10)-(20,20): two on each diagonal,
// three and five eighths along it, and the centre. A single dark pixel shows
// up as the minimum exactly when it is one of them.
TEST(SampleModule, FivePointsOnTheDiagonals)
{
    struct Case {
        int x, y;
        bool sampled;
    };
    const Case cases[] = {
        {14, 14, true}, {16, 16, true}, {14, 16, true}, {16, 14, true}, {15, 15, true},
        {13, 13, false}, {15, 14, false}, {14, 15, false}, {17, 17, false}, {10, 10, false},
    };
    const CPoint cell[4] = {{10, 10}, {10, 20}, {20, 20}, {20, 10}};
    for (const Case& c : cases) {
        Fixture f(40, 200);
        f.image.Set(c.x, c.y, 10);
        int lo, mid, hi;
        EXPECT_EQ(f.reader.SampleModule(cell, lo, mid, hi), 200);
        EXPECT_EQ(mid, 200);
        EXPECT_EQ(hi, 200);
        EXPECT_EQ(lo, c.sampled ? 10 : 200) << c.x << "," << c.y;
    }
}

TEST(SampleModule, MedianOfFiveAndTheCentreForSmallModules)
{
    Fixture f(40, 100);
    const int levels[5][3] = {{14, 14, 30}, {16, 16, 250}, {14, 16, 90}, {16, 14, 180}, {15, 15, 120}};
    for (const auto& l : levels)
        f.image.Set(l[0], l[1], static_cast<std::uint8_t>(l[2]));
    const CPoint cell[4] = {{10, 10}, {10, 20}, {20, 20}, {20, 10}};
    int lo, mid, hi;
    EXPECT_EQ(f.reader.SampleModule(cell, lo, mid, hi), 120);
    EXPECT_EQ(lo, 30);
    EXPECT_EQ(hi, 250);

    // Modules of at most 3 pixels are read at their centre alone.
    f.code.SetMinModuleSize(3);
    EXPECT_EQ(f.reader.SampleModule(cell, lo, mid, hi), 120);
    EXPECT_EQ(lo, 120);
    EXPECT_EQ(hi, 120);
}

TEST(SampleModule, PointsOutsideTheRegionAreKeptAsBright)
{
    Fixture f(40, 0);
    const CPoint corners[4] = {{-200, -200}, {-200, -100}, {-100, -100}, {-100, -200}};
    f.reader.SetCorners(corners);
    f.reader.Prepare(0);
    f.reader.SampleModules();
    EXPECT_EQ(f.reader.SampleMin().GetAt(0, 0), 255);
    EXPECT_EQ(f.reader.SampleMedian().GetAt(7, 7), 255);
}

TEST(SampleModules, TimeLimitStopsThePassBeforeAnyCell)
{
    Fixture f(120, 0);
    const CPoint corners[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    f.reader.SetCorners(corners);
    f.reader.Prepare(0);
    f.reader.SampleMedian().Fill(77);
    f.reader.SetDeadline(1);  // long past
    f.reader.SampleModules();
    EXPECT_EQ(f.code.GetError(), dm::kTimedOut);
    EXPECT_EQ(f.reader.SampleMedian().GetAt(0, 0), 77);
    EXPECT_EQ(f.reader.SampleMedian().GetAt(7, 7), 77);
}
