#include <algorithm>

#include "FixedPattern.h"
#include "SymbolFit.h"

namespace dorvane::detector {

namespace {

// Enough fixed modules to judge a frame; larger frames are thinned out.
constexpr int kMaxFrameSamples = 320;

// Calls visit(row, column, ink) for the fixed modules of `part` (symbol
// coordinates), every `stride`-th along each side of each region.
template <typename Visit>
void ForFrameModules(const ModuleRect& part, const SizeEntry& e, int stride, Visit&& visit)
{
    const int br = e.BlockRows(), bc = e.BlockColumns();
    for (int r0 = part.row; r0 < part.row + part.rows; r0 += br)
        for (int c0 = part.column; c0 < part.column + part.columns; c0 += bc) {
            for (int t = 0; t < bc; t += stride) {
                visit(r0, c0 + t, FixedModule(0, t, br, bc) == 1);
                visit(r0 + br - 1, c0 + t, true);
            }
            for (int t = 1; t < br - 1; t += stride) {
                visit(r0 + t, c0, true);
                visit(r0 + t, c0 + bc - 1, FixedModule(t, bc - 1, br, bc) == 1);
            }
        }
}

int FrameStride(const ModuleRect& part, const SizeEntry& e)
{
    const int blocks = (part.rows / e.BlockRows()) * (part.columns / e.BlockColumns());
    const int perBlock = 2 * (e.BlockRows() + e.BlockColumns());
    // Odd, so that the thinned timing sides keep dark and light modules alike.
    return std::max(1, blocks * perBlock / kMaxFrameSamples) | 1;
}

}  // namespace

FrameLevels MeasureFrame(const PreparedImage& image, const std::array<PointF, 4>& corners, const ModuleRect& part,
                         const SizeEntry& size, bool darkInk)
{
    FrameLevels levels;
    ProjectiveMap map;
    if (!map.Set(part.columns, part.rows, corners))
        return levels;
    double ink = 0, ground = 0;
    int inkCount = 0, groundCount = 0;
    ForFrameModules(part, size, FrameStride(part, size), [&](int row, int column, bool isInk) {
        const PointF p = map.Apply(column - part.column + 0.5, row - part.row + 0.5);
        const double v = Inkness(image.Sample(p.x, p.y), darkInk);
        if (isInk) {
            ink += v;
            ++inkCount;
        } else {
            ground += v;
            ++groundCount;
        }
    });
    if (inkCount && groundCount) {
        levels.ink = ink / inkCount;
        levels.ground = ground / groundCount;
        levels.samples = inkCount + groundCount;
    }
    return levels;
}

namespace {

// How far p lies outside the picture, 0 inside.
double Outside(const PreparedImage& image, PointF p)
{
    return std::max({0.0, -p.x, -p.y, p.x - image.width, p.y - image.height});
}

}  // namespace

void RefineCorners(const PreparedImage& image, const ModuleRect& part, const SizeEntry& size, bool darkInk,
                   double pitch, std::array<PointF, 4>& corners)
{
    // Beyond the picture's edge the samples repeat its border pixels, so the
    // contrast cannot tell where a symbol that touches the edge ends: no
    // corner is moved further out than it was.
    std::array<double, 4> outside{};
    for (int k = 0; k < 4; ++k)
        outside[k] = std::max(0.5, Outside(image, corners[k]));
    double best = MeasureFrame(image, corners, part, size, darkInk).Contrast();
    constexpr PointF kMoves[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (double step : {0.3 * pitch, 0.15 * pitch, 0.075 * pitch}) {
        for (int pass = 0; pass < 3; ++pass) {
            bool moved = false;
            for (int k = 0; k < 4; ++k)
                for (const PointF& m : kMoves) {
                    const PointF keep = corners[k];
                    corners[k] = keep + step * m;
                    if (Outside(image, corners[k]) > outside[k]) {
                        corners[k] = keep;
                        continue;
                    }
                    const double c = MeasureFrame(image, corners, part, size, darkInk).Contrast();
                    if (c > best) {
                        best = c;
                        moved = true;
                    } else {
                        corners[k] = keep;
                    }
                }
            if (!moved)
                break;
        }
    }
}

}  // namespace dorvane::detector
