/*
 * Turns a located symbol's frame into a grid of module values. SplitFrame cuts the symbol into
 * blocks of one data region each and maps each block's corners through the symbol-wide projective
 * map. SampleGreys then reads a grey level at each module centre through a map per block, while
 * SampleWarped reads at the centres a warped fit measured. ThresholdGrid turns the greys into 0 or
 * 1 block by block. FrameContrast and FrameAgreement score greys and grid against the fixed border
 * modules. Greys and cells are row-major: index row * columns + column.
 */
#include "SampleGrid.h"

#include <algorithm>
#include <cmath>

#include "FixedPattern.h"

namespace dorvane::detector {

void SplitFrame(const SizeEntry& e, const std::array<PointF, 4>& c, RegionMaps& maps)
{
    // Cleared first so that a failed map leaves no regions, and SampleGreys and ThresholdGrid then
    // touch nothing.
    maps.count = 0;
    ProjectiveMap map;
    if (!map.Set(e.columns, e.rows, c))
        return;
    const int br = e.BlockRows(), bc = e.BlockColumns();
    // Steps one block, a region plus its two border modules, at a time; Add in the catalogue only
    // accepts sizes that split into whole blocks. Example: 32 x 32 with 14 x 14 regions gives
    // blocks of 16 at rows and columns 0 and 16, so four regions.
    for (int r = 0; r < e.rows && maps.count < RegionMaps::kMaxRegions; r += br)
        for (int col = 0; col < e.columns && maps.count < RegionMaps::kMaxRegions; col += bc) {
            const size_t i = static_cast<size_t>(maps.count++);
            maps.parts[i] = {r, col, br, bc};
            // The block's four module-edge corners, taken through the whole map, become the
            // corners of its own map in SampleGreys.
            maps.corners[i] = {map.Apply(col, r), map.Apply(col, r + br), map.Apply(col + bc, r + br),
                               map.Apply(col + bc, r)};
        }
}

namespace {

// Every turn of the quadrilateral goes the same way (no corner folded in).
bool Convex(const std::array<PointF, 4>& q)
{
    int positive = 0, negative = 0;
    for (size_t k = 0; k < 4; ++k) {
        // Cross product of two consecutive edges; its sign tells which way the outline turns at
        // that corner.
        const double turn = Cross(q[(k + 1) % 4] - q[k], q[(k + 2) % 4] - q[(k + 1) % 4]);
        positive += turn > 0 ? 1 : 0;
        negative += turn < 0 ? 1 : 0;
    }
    // A zero turn (three corners in a line) counts neither way, so such a quadrilateral is not
    // convex.
    return positive == 4 || negative == 4;
}

}  // namespace

void SampleGreys(const PreparedImage& image, const SizeEntry& e, const RegionMaps& maps, std::vector<float>& greys)
{
    // Filled only through the regions below, at row-major index row * columns + column.
    greys.resize(static_cast<size_t>(e.rows) * e.columns);
    for (int i = 0; i < maps.count; ++i) {
        const ModuleRect& part = maps.parts[static_cast<size_t>(i)];
        const std::array<PointF, 4>& corners = maps.corners[static_cast<size_t>(i)];
        ProjectiveMap map;
        map.Set(part.columns, part.rows, corners);
        // The module centres lie within a convex region's corners: when those
        // are all well inside the picture, no sample needs the border test.
        const bool inside = Convex(corners) && std::all_of(corners.begin(), corners.end(), [&](PointF p) {
            // With a convex block and every corner passing this test, each module centre between
            // them passes as well, so the faster SampleInside is used.
            return image.SamplesInside(p.x, p.y);
        });
        for (int r = 0; r < part.rows; ++r) {
            // First cell of block row r within the symbol-wide row.
            float* row = &greys[static_cast<size_t>(part.row + r) * e.columns + part.column];
            // Steps along block row r at half-module offsets so each sample falls on a module
            // centre; c in the callback is the column within the block.
            if (inside)
                map.ApplyAlong(0.5, r + 0.5, 1, 0, part.columns,
                               [&](int c, PointF p) { row[c] = image.SampleInside(p.x, p.y); });
            else
                map.ApplyAlong(0.5, r + 0.5, 1, 0, part.columns,
                               [&](int c, PointF p) { row[c] = image.Sample(p.x, p.y); });
        }
    }
}

void SampleWarped(const PreparedImage& image, const SizeEntry& e, const SymbolFit& fit, std::vector<float>& greys)
{
    // Zeroed so that a failed map still leaves a full grid.
    greys.assign(static_cast<size_t>(e.rows) * e.columns, 0.0f);
    auto sample = [&](auto&& at) {
        for (int r = 0; r < e.rows; ++r)
            for (int c = 0; c < e.columns; ++c) {
                // The fit's centres are in module units of the curve or of the corners' map, as
                // the fit measured them, not evenly spaced.
                const PointF p = at(fit.columnCentres[static_cast<size_t>(c)], fit.rowCentres[static_cast<size_t>(r)]);
                greys[static_cast<size_t>(r) * e.columns + c] = image.Sample(p.x, p.y);
            }
    };
    // A curved fit maps through its curve; the corners are not used.
    if (fit.curved) {
        sample([&](double u, double v) { return fit.curve.Apply(u, v); });
        return;
    }
    ProjectiveMap map;
    // On failure the grid stays all zero.
    if (!map.Set(e.columns, e.rows, fit.corners))
        return;
    sample([&](double u, double v) { return map.Apply(u, v); });
}

namespace {

// Calls visit(row, column, expected) for every fixed module of `part` (whole
// regions; symbol coordinates), row by row, with expected 1 for ink and 0
// for ground.
template <typename Visit>
void ForFixedModules(const SizeEntry& e, const ModuleRect& part, Visit&& visit)
{
    const int br = e.BlockRows(), bc = e.BlockColumns();
    for (int r = part.row; r < part.row + part.rows; ++r) {
        // Position of the row within its block: 0 and br - 1 are the block's border rows. Example
        // with br = 16: rows 0, 15, 16 and 31 are visited in full, every other row only at two
        // columns per block.
        const int inBlock = r % br;
        if (inBlock == 0 || inBlock == br - 1) {
            // A timing or solid row: every module is fixed.
            for (int c = part.column; c < part.column + part.columns; ++c)
                visit(r, c, FixedModule(inBlock, c % bc, br, bc));
        } else {
            // Between them only each region's solid and timing columns.
            for (int c0 = part.column; c0 < part.column + part.columns; c0 += bc) {
                // The block's first and last columns, its border columns.
                visit(r, c0, FixedModule(inBlock, 0, br, bc));
                visit(r, c0 + bc - 1, FixedModule(inBlock, bc - 1, br, bc));
            }
        }
    }
}

ModuleRect Whole(const SizeEntry& e)
{
    return {0, 0, e.rows, e.columns};
}

// Mean ink strength of the ink and of the ground modules of `part`'s frames.
FrameLevels FrameMeans(const std::vector<float>& greys, const SizeEntry& e, const ModuleRect& part, bool darkInk)
{
    // Sums of ink strength per expected value, turned into means below.
    double ink = 0, ground = 0;
    int inkCount = 0, groundCount = 0;
    ForFixedModules(e, part, [&](int r, int c, int expected) {
        const double v = Inkness(greys[static_cast<size_t>(r) * e.columns + c], darkInk);
        if (expected == 1) {
            ink += v;
            ++inkCount;
        } else {
            ground += v;
            ++groundCount;
        }
    });
    FrameLevels levels;
    // When either group is empty the levels stay zero and Contrast gives 0.
    if (inkCount && groundCount) {
        levels.ink = ink / inkCount;
        levels.ground = ground / groundCount;
        levels.samples = inkCount + groundCount;
    }
    return levels;
}

}  // namespace

double FrameContrast(const std::vector<float>& greys, const SizeEntry& e, bool darkInk)
{
    return FrameMeans(greys, e, Whole(e), darkInk).Contrast();
}

void ThresholdGrid(const SizeEntry& e, const RegionMaps& maps, const std::vector<float>& greys, bool darkInk,
                   bool byFrame, ModuleGrid& grid)
{
    grid.rows = e.rows;
    grid.columns = e.columns;
    grid.cells.resize(static_cast<size_t>(e.rows) * e.columns);
    for (int i = 0; i < maps.count; ++i) {
        const ModuleRect& part = maps.parts[static_cast<size_t>(i)];
        auto inkness = [&](int r, int c) {
            return Inkness(greys[static_cast<size_t>(part.row + r) * e.columns + part.column + c], darkInk);
        };
        double threshold = 0;
        if (byFrame) {
            // The region's fixed modules were sampled with the rest.
            const FrameLevels levels = FrameMeans(greys, e, part, darkInk);
            // Halfway between this block's own ink and ground means.
            threshold = 0.5 * (levels.ink + levels.ground);
        } else {
            // Two groups: start from the mean, move to the midpoint of the group means.
            double sum = 0;
            for (int r = 0; r < part.rows; ++r)
                for (int c = 0; c < part.columns; ++c)
                    sum += inkness(r, c);
            // First guess: the mean of all the block's samples.
            threshold = sum / (part.rows * part.columns);
            // At most six rounds. Example: samples 10, 20, 200, 220 give mean 112.5; group means
            // 15 and 210 give 112.5 again.
            for (int round = 0; round < 6; ++round) {
                double hi = 0, lo = 0;
                int nHi = 0, nLo = 0;
                for (int r = 0; r < part.rows; ++r)
                    for (int c = 0; c < part.columns; ++c) {
                        const double v = inkness(r, c);
                        // A sample equal to the threshold joins the low group.
                        if (v > threshold) {
                            hi += v;
                            ++nHi;
                        } else {
                            lo += v;
                            ++nLo;
                        }
                    }
                // All samples on one side: the last threshold is kept.
                if (!nHi || !nLo)
                    break;
                threshold = 0.5 * (hi / nHi + lo / nLo);
            }
        }
        for (int r = 0; r < part.rows; ++r)
            for (int c = 0; c < part.columns; ++c)
                grid.cells[static_cast<size_t>(part.row + r) * e.columns + part.column + c] =
                    inkness(r, c) > threshold ? 1 : 0;
    }
}

double FrameAgreement(const ModuleGrid& grid, const SizeEntry& e)
{
    int right = 0, total = 0;
    ForFixedModules(e, Whole(e), [&](int r, int c, int expected) {
        ++total;
        right += grid.At(r, c) == expected ? 1 : 0;
    });
    // 0 when the size has no fixed modules to compare.
    return total ? right / static_cast<double>(total) : 0;
}

}  // namespace dorvane::detector
