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

// The fixed modules a frame is judged on, as module centres within the part,
// listed once per refinement so that each trial frame only maps and samples
// them. The stride keeps a frame below 2 x kMaxFrameSamples modules, plus
// the ends of each region's sides.
class FrameModules {
public:
    FrameModules(const ModuleRect& part, const SizeEntry& e)
    {
        ForFrameModules(part, e, FrameStride(part, e), [&](int row, int column, bool isInk) {
            const float u = static_cast<float>(column - part.column) + 0.5f;
            const float v = static_cast<float>(row - part.row) + 0.5f;
            if (isInk) {
                if (inkCount < kCapacity)
                    ink[static_cast<size_t>(inkCount++)] = {u, v};
            } else if (groundCount < kCapacity) {
                ground[static_cast<size_t>(groundCount++)] = {u, v};
            }
        });
    }

    // Whether a coarse measure takes fewer modules than a full one.
    bool Thinnable() const { return Every(inkCount, true) > 1 || Every(groundCount, true) > 1; }

    // A coarse measure takes every second module of a colour that has
    // enough of them (on small symbols the ink, whose modules outnumber the
    // ground's three to one).
    FrameLevels Measure(const PreparedImage& image, const ProjectiveMap& map, bool darkInk, bool coarse) const
    {
        FrameLevels levels;
        if (inkCount && groundCount) {
            const int inkEvery = Every(inkCount, coarse), groundEvery = Every(groundCount, coarse);
            levels.ink = Mean(image, map, darkInk, ink.data(), inkCount, inkEvery);
            levels.ground = Mean(image, map, darkInk, ground.data(), groundCount, groundEvery);
            levels.samples = (inkCount + inkEvery - 1) / inkEvery + (groundCount + groundEvery - 1) / groundEvery;
        }
        return levels;
    }

private:
    struct Centre {
        float u, v;
    };
    // Each list holds at most 2 x kMaxFrameSamples modules plus four per
    // region (36 at most); kept on the stack, so refining allocates nothing.
    static constexpr int kCapacity = 2 * kMaxFrameSamples + 4 * 36;
    // Fewer modules of a colour make the contrast too noisy to place a
    // corner: small symbols are judged on all of theirs.
    static constexpr int kMinThinned = 32;

    static int Every(int count, bool coarse) { return coarse && count >= 2 * kMinThinned ? 2 : 1; }

    static double Mean(const PreparedImage& image, const ProjectiveMap& map, bool darkInk, const Centre* c, int n,
                       int every)
    {
        double sum = 0;
        int taken = 0;
        for (int i = 0; i < n; i += every, ++taken) {
            const PointF p = map.Apply(c[i].u, c[i].v);
            sum += Inkness(image.Sample(p.x, p.y), darkInk);
        }
        return sum / taken;
    }

    std::array<Centre, kCapacity> ink;
    std::array<Centre, kCapacity> ground;
    int inkCount = 0;
    int groundCount = 0;
};

FrameLevels MeasureThrough(const PreparedImage& image, const std::array<PointF, 4>& corners, const ModuleRect& part,
                           const FrameModules& modules, bool darkInk, bool coarse = false)
{
    ProjectiveMap map;
    if (!map.Set(part.columns, part.rows, corners))
        return {};
    return modules.Measure(image, map, darkInk, coarse);
}

}  // namespace

FrameLevels MeasureFrame(const PreparedImage& image, const std::array<PointF, 4>& corners, const ModuleRect& part,
                         const SizeEntry& size, bool darkInk)
{
    const FrameModules modules(part, size);
    return MeasureThrough(image, corners, part, modules, darkInk);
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
    const FrameModules modules(part, size);
    // Beyond the picture's edge the samples repeat its border pixels, so the
    // contrast cannot tell where a symbol that touches the edge ends: no
    // corner is moved further out than it was.
    std::array<double, 4> outside{};
    for (int k = 0; k < 4; ++k)
        outside[k] = std::max(0.5, Outside(image, corners[k]));
    // Moves 0/1 and 2/3 undo each other.
    constexpr PointF kMoves[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // The coarse steps only need to find the right neighbourhood: on a frame
    // of many modules every second one of a colour judges them; the
    // finest step takes all of them.
    const bool thinnable = modules.Thinnable();
    double best = MeasureThrough(image, corners, part, modules, darkInk, thinnable).Contrast();
    for (double step : {0.3 * pitch, 0.15 * pitch, 0.075 * pitch}) {
        const bool fine = step < 0.1 * pitch;
        const bool coarse = thinnable && !fine;
        if (fine && thinnable)
            best = MeasureThrough(image, corners, part, modules, darkInk).Contrast();
        // A move is not tried again while no corner has moved since it was
        // turned down (the same frame would be measured again), nor the move
        // back to where a corner just came from (a frame known to be worse).
        int frameVersion = 0;
        std::array<std::array<int, 4>, 4> refusedAt;
        for (auto& r : refusedAt)
            r.fill(-1);
        for (int pass = 0; pass < 3; ++pass) {
            bool moved = false;
            for (int k = 0; k < 4; ++k)
                for (int d = 0; d < 4; ++d) {
                    if (refusedAt[k][d] == frameVersion)
                        continue;
                    const PointF keep = corners[k];
                    corners[k] = keep + step * kMoves[d];
                    if (Outside(image, corners[k]) > outside[k]) {
                        corners[k] = keep;
                        refusedAt[k][d] = frameVersion;
                        continue;
                    }
                    const double c = MeasureThrough(image, corners, part, modules, darkInk, coarse).Contrast();
                    if (c > best) {
                        best = c;
                        moved = true;
                        refusedAt[k][d ^ 1] = ++frameVersion;
                    } else {
                        corners[k] = keep;
                        refusedAt[k][d] = frameVersion;
                    }
                }
            if (!moved)
                break;
        }
    }
}

}  // namespace dorvane::detector
