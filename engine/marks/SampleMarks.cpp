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
                    const int x = static_cast<int>(std::floor(p.x + (i - (kLattice - 1) / 2.0) * step));
                    const int y = static_cast<int>(std::floor(p.y + (j - (kLattice - 1) / 2.0) * step));
                    const int cx = std::clamp(x, 0, view.width - 1), cy = std::clamp(y, 0, view.height - 1);
                    samples[n++] = view.pixels[static_cast<std::ptrdiff_t>(view.height - 1 - cy) * view.pitch + cx];
                }
            // The inkiest few: ink as positive, so that the largest are taken.
            for (int& s : samples)
                s = darkMarks ? 255 - s : s;
            std::partial_sort(samples, samples + kInkiest, samples + n, [](int a, int b) { return a > b; });
            int sum = 0;
            for (int k = 0; k < kInkiest; ++k)
                sum += samples[k];
            greys[static_cast<size_t>(r) * size.columns + c] = static_cast<float>(sum) / kInkiest;
        });

    // Per region, halfway between its frame's ink and ground.
    grid.rows = size.rows;
    grid.columns = size.columns;
    grid.cells.assign(greys.size(), 0);
    const int br = size.BlockRows(), bc = size.BlockColumns();
    for (int rr = 0; rr < size.RegionsDown(); ++rr)
        for (int rc = 0; rc < size.RegionsAcross(); ++rc) {
            double ink = 0, ground = 0;
            int inks = 0, grounds = 0;
            for (int r = 0; r < br; ++r)
                for (int c = 0; c < bc; ++c) {
                    const int fixed = detector::FixedModule(r, c, br, bc);
                    if (fixed < 0)
                        continue;
                    const float g = greys[static_cast<size_t>(rr * br + r) * size.columns + rc * bc + c];
                    (fixed ? ink : ground) += g;
                    (fixed ? inks : grounds) += 1;
                }
            if (inks == 0 || grounds == 0)
                return false;
            ink /= inks, ground /= grounds;
            if (ink - ground < kMinContrast)
                return false;
            const float threshold = static_cast<float>(0.5 * (ink + ground));
            for (int r = 0; r < br; ++r)
                for (int c = 0; c < bc; ++c) {
                    const size_t at = static_cast<size_t>(rr * br + r) * size.columns + rc * bc + c;
                    grid.cells[at] = greys[at] > threshold ? 1 : 0;
                }
        }
    return true;
}

}  // namespace dorvane::marks
