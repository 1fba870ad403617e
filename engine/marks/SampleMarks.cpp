#include "SampleMarks.h"

#include <algorithm>
#include <cmath>

#include "../detector/FixedPattern.h"
#include "../detector/Geometry.h"

namespace dorvane::marks {

namespace {

// Samples per axis of the lattice around a module's centre, its reach (share
// of the pitch each way) and how many of the most inky samples make the grey.
constexpr int kLattice = 3;
constexpr double kReach = 0.2;
constexpr int kInkiest = 3;
// Ink and ground of a region's frame must differ by this much.
constexpr float kMinContrast = 8;

// Least squares of a grey level over a region's modules: a + b row + c column.
class PlaneFit {
public:
    void Add(double r, double c, double g)
    {
        const double v[3] = {1, r, c};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                m[i][j] += v[i] * v[j];
            rhs[i] += v[i] * g;
        }
    }
    // False when the points lie on one line (or there are too few).
    bool Solve(double (&out)[3]) const
    {
        // Cramer's rule on the 3 x 3 normal equations.
        auto det = [](const double (&a)[3][3]) {
            return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                   a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        };
        const double d = det(m);
        if (std::abs(d) < 1e-9)
            return false;
        for (int k = 0; k < 3; ++k) {
            double a[3][3];
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    a[i][j] = j == k ? rhs[i] : m[i][j];
            out[k] = det(a) / d;
        }
        return true;
    }

private:
    double m[3][3] = {};
    double rhs[3] = {};
};

double Level(const double (&plane)[3], double r, double c)
{
    return plane[0] + plane[1] * r + plane[2] * c;
}

}  // namespace

bool SampleMarkGrid(const detector::GreyView& view, const detector::LocatedSymbol& symbol, detector::PointF origin,
                    bool darkMarks, detector::ModuleGrid& grid, std::vector<float>& greys)
{
    const detector::SizeEntry& size = symbol.size;
    if (size.rows < 1 || size.columns < 1 || size.BlockRows() < 3 || size.BlockColumns() < 3)
        return false;
    std::array<detector::PointF, 4> corners = symbol.corners;
    for (detector::PointF& c : corners)
        c = c + origin;
    detector::ProjectiveMap map;
    if (!map.Set(size.columns, size.rows, corners))
        return false;
    const double step = kReach * symbol.modulePitch / ((kLattice - 1) / 2.0);
    greys.assign(static_cast<size_t>(size.rows) * static_cast<size_t>(size.columns), 0.0f);
    for (int r = 0; r < size.rows; ++r)
        map.ApplyAlong(0.5, r + 0.5, 1, 0, size.columns, [&](int c, detector::PointF p) {
            int samples[kLattice * kLattice];
            int n = 0;
            for (int j = 0; j < kLattice; ++j)
                for (int i = 0; i < kLattice; ++i) {
                    // Each sample the mean of the two by two pixels nearest
                    // the point: grain of a pixel or two does not pick it.
                    const int x = static_cast<int>(std::floor(p.x + (i - (kLattice - 1) / 2.0) * step - 0.5));
                    const int y = static_cast<int>(std::floor(p.y + (j - (kLattice - 1) / 2.0) * step - 0.5));
                    const int x0 = std::clamp(x, 0, view.width - 1), x1 = std::clamp(x + 1, 0, view.width - 1);
                    const int y0 = std::clamp(y, 0, view.height - 1), y1 = std::clamp(y + 1, 0, view.height - 1);
                    const std::uint8_t* below = view.pixels + static_cast<std::ptrdiff_t>(view.height - 1 - y0) * view.pitch;
                    const std::uint8_t* above = view.pixels + static_cast<std::ptrdiff_t>(view.height - 1 - y1) * view.pitch;
                    samples[n++] = below[x0] + below[x1] + above[x0] + above[x1];
                }
            // The inkiest few: ink as positive, so that the largest are taken.
            for (int& s : samples)
                s = darkMarks ? 4 * 255 - s : s;
            std::partial_sort(samples, samples + kInkiest, samples + n, [](int a, int b) { return a > b; });
            int sum = 0;
            for (int k = 0; k < kInkiest; ++k)
                sum += samples[k];
            greys[static_cast<size_t>(r) * size.columns + c] = static_cast<float>(sum) / (4 * kInkiest);
        });

    // Per region, halfway between its frame's ink and ground, each a plane
    // over the region (light falling off across a mark of low contrast moves
    // the ground by more than the contrast from one side to the other).
    grid.rows = size.rows;
    grid.columns = size.columns;
    grid.cells.assign(greys.size(), 0);
    const int br = size.BlockRows(), bc = size.BlockColumns();
    for (int rr = 0; rr < size.RegionsDown(); ++rr)
        for (int rc = 0; rc < size.RegionsAcross(); ++rc) {
            PlaneFit ink, ground;
            for (int r = 0; r < br; ++r)
                for (int c = 0; c < bc; ++c) {
                    const int fixed = detector::FixedModule(r, c, br, bc);
                    if (fixed >= 0)
                        (fixed ? ink : ground).Add(r, c, greys[static_cast<size_t>(rr * br + r) * size.columns + rc * bc + c]);
                }
            double inkPlane[3], groundPlane[3];
            if (!ink.Solve(inkPlane) || !ground.Solve(groundPlane))
                return false;
            // The ink must stand out of the ground across the region's middle.
            const double mr = 0.5 * (br - 1), mc = 0.5 * (bc - 1);
            if (Level(inkPlane, mr, mc) - Level(groundPlane, mr, mc) < kMinContrast)
                return false;
            for (int r = 0; r < br; ++r)
                for (int c = 0; c < bc; ++c) {
                    const size_t at = static_cast<size_t>(rr * br + r) * size.columns + rc * bc + c;
                    const double threshold = 0.5 * (Level(inkPlane, r, c) + Level(groundPlane, r, c));
                    grid.cells[at] = greys[at] > threshold ? 1 : 0;
                }
        }
    return true;
}

}  // namespace dorvane::marks
