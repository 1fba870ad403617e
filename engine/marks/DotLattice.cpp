#include "DotLattice.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dorvane::marks {

namespace {

constexpr int kMinDots = 20;
// Neighbours are looked for up to this far (pixels): pitches up to 16.
constexpr int kReach = 24;
// A neighbour lies on the lattice when its offset is within this share of a
// pitch of whole steps (the peen's jitter reaches about an eighth).
constexpr double kSlack = 0.3;
// A cut copy keeps this many modules of ground around the symbol's cells:
// its quiet zone, wider than the detector asks for.
constexpr double kCutModules = 3;

struct Affine {
    double ox = 0, oy = 0, ax = 0, ay = 0, bx = 0, by = 0;   // position = o + col * a + row * b
};

// Solves the 3 x 3 system m * x = r in place (Gaussian elimination, partial
// pivots); false when it is singular.
bool Solve3(std::array<std::array<double, 3>, 3> m, std::array<double, 3>& r)
{
    for (int c = 0; c < 3; ++c) {
        int p = c;
        for (int k = c + 1; k < 3; ++k)
            if (std::abs(m[k][c]) > std::abs(m[p][c]))
                p = k;
        if (std::abs(m[p][c]) < 1e-9)
            return false;
        std::swap(m[p], m[c]);
        std::swap(r[p], r[c]);
        for (int k = 0; k < 3; ++k) {
            if (k == c)
                continue;
            const double f = m[k][c] / m[c][c];
            for (int j = c; j < 3; ++j)
                m[k][j] -= f * m[c][j];
            r[k] -= f * r[c];
        }
    }
    for (int c = 0; c < 3; ++c)
        r[c] /= m[c][c];
    return true;
}

// to[x] = the rounded ninth of the three sums at x, its bits flipped by
// `flip`; through pointers that do not alias, so that the loop is vectorised.
void MeanOfThreeRows(std::uint8_t* __restrict to, const std::uint16_t* __restrict above,
                     const std::uint16_t* __restrict here, const std::uint16_t* __restrict below, int width,
                     std::uint8_t flip)
{
    for (int x = 0; x < width; ++x) {
        const std::uint16_t sum = static_cast<std::uint16_t>(above[x] + here[x] + below[x] + 4);
        to[x] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(sum / 9) ^ flip);
    }
}

}  // namespace

bool RedrawLattice(const std::uint8_t* pixels, int width, int rows, bool darkMarks, int contrast,
                   std::vector<std::uint8_t>& out, LatticeWork& work, LatticeCut* cut)
{
    if (width < 16 || rows < 16)
        return false;
    const size_t w = static_cast<size_t>(width);
    // Inkiness, the picture smoothed over 3 x 3 (noise makes many minima):
    // sums of three along the rows, then of three such rows, the picture's
    // edge repeated (elementwise loops, which the compiler vectorises).
    work.smooth.resize(w * static_cast<size_t>(rows));
    work.across.resize(w * static_cast<size_t>(rows));
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* p = pixels + static_cast<size_t>(y) * w;
        std::uint16_t* to = work.across.data() + static_cast<size_t>(y) * w;
        to[0] = static_cast<std::uint16_t>(2 * p[0] + p[1]);
        for (int x = 1; x < width - 1; ++x)
            to[x] = static_cast<std::uint16_t>(p[x - 1] + p[x] + p[x + 1]);
        to[width - 1] = static_cast<std::uint16_t>(p[width - 2] + 2 * p[width - 1]);
    }
    // In 16 bits (nine pixels and the rounding stay below 2300), the dark
    // marks' levels turned over (255 - m is 255 ^ m).
    const std::uint8_t flip = darkMarks ? 255 : 0;
    for (int y = 0; y < rows; ++y) {
        const std::uint16_t* above = work.across.data() + static_cast<size_t>(std::max(y - 1, 0)) * w;
        const std::uint16_t* here = work.across.data() + static_cast<size_t>(y) * w;
        const std::uint16_t* below = work.across.data() + static_cast<size_t>(std::min(y + 1, rows - 1)) * w;
        MeanOfThreeRows(work.smooth.data() + static_cast<size_t>(y) * w, above, here, below, width, flip);
    }
    // Dots: inkier by `contrast` than all eight points of a ring of radius
    // 2, 3 or 5 (small and large dots; a line fails the ring along its own
    // direction), and the inkiest pixel of its 5 x 5 square (the first of
    // equals in reading order). Most pixels fail the ring's first point.
    work.dots.clear();
    const std::uint8_t* s = work.smooth.data();
    // Whether the pixel at p stands out of a ring and is the peak of its square.
    auto isDot = [&](const std::uint8_t* p) {
        const int v = *p;
        bool stands = false;
        for (const int r : {2, 3, 5}) {
            if (p[-r] + contrast > v || p[r] + contrast > v)
                continue;
            const int d = r == 5 ? 4 : 2;
            const std::ptrdiff_t ring[6] = {-r * width, r * width, -d - d * width, d - d * width,
                                            -d + d * width, d + d * width};
            bool all = true;
            for (int k = 0; k < 6 && all; ++k)
                all = p[ring[k]] + contrast <= v;
            if (all) {
                stands = true;
                break;
            }
        }
        if (!stands)
            return false;
        bool peak = true;
        for (int dy = -2; dy <= 2 && peak; ++dy)
            for (int dx = -2; dx <= 2 && peak; ++dx) {
                const int q = p[static_cast<std::ptrdiff_t>(dy) * width + dx];
                const bool before = dy < 0 || (dy == 0 && dx < 0);
                peak = before ? q < v : q <= v;
            }
        return peak;
    };
    auto lookAt = [&](int x, int y) {
        if (isDot(s + static_cast<size_t>(y) * w + static_cast<size_t>(x))) {
            work.dots.push_back(x);
            work.dots.push_back(y);
        }
    };
    for (int y = 5; y < rows - 5; ++y) {
        const std::uint8_t* row = s + static_cast<size_t>(y) * w;
        int x = 5;
#if defined(__SSE2__)
        // Sixteen pixels at a time, a pixel is looked at only when it is
        // inkier by the contrast than the four points of a ring on the row
        // and the column through it, for some radius: the ring's first tests.
        const __m128i least = _mm_set1_epi8(static_cast<char>(std::clamp(contrast, 0, 255)));
        // v - q, 0 where q is inkier than v.
        auto above = [&](const __m128i& v, const std::uint8_t* q) {
            return _mm_subs_epu8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)));
        };
        for (; x + 16 <= width - 5; x += 16) {
            const std::uint8_t* at = row + x;
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            __m128i any = _mm_setzero_si128();
            for (const int r : {2, 3, 5}) {
                const std::ptrdiff_t down = static_cast<std::ptrdiff_t>(r) * width;
                const __m128i all = _mm_min_epu8(_mm_min_epu8(above(v, at - r), above(v, at + r)),
                                                 _mm_min_epu8(above(v, at - down), above(v, at + down)));
                // At least the contrast where its max with the contrast is itself.
                any = _mm_or_si128(any, _mm_cmpeq_epi8(_mm_max_epu8(all, least), all));
            }
            unsigned candidates = static_cast<unsigned>(_mm_movemask_epi8(any));
            while (candidates != 0) {
                lookAt(x + std::countr_zero(candidates), y);
                candidates &= candidates - 1;
            }
        }
#endif
        for (; x < width - 5; ++x)
            lookAt(x, y);
    }
    const int n = static_cast<int>(work.dots.size() / 2);
    if (n < kMinDots)
        return false;
    auto X = [&](int i) { return work.dots[2 * static_cast<size_t>(i)]; };
    auto Y = [&](int i) { return work.dots[2 * static_cast<size_t>(i) + 1]; };
    // Dots were found row by row, left to right: the first dot of each row
    // (rowStart[y], up to rowStart[y + 1]) bounds those of a row, and the
    // ones within reach across lie together in it. A symbol of thousands of
    // dots has hundreds in the band of rows within reach; only those within
    // reach across are looked at, in the list's order.
    work.rowStart.assign(static_cast<size_t>(rows) + 1, n);
    for (int i = n - 1; i >= 0; --i)
        work.rowStart[static_cast<size_t>(Y(i))] = i;
    for (int y = rows - 1; y >= 0; --y)
        work.rowStart[static_cast<size_t>(y)] =
            std::min(work.rowStart[static_cast<size_t>(y)], work.rowStart[static_cast<size_t>(y) + 1]);
    // The dots of row r within `reach` across of x, in the list's order.
    auto forRow = [&](int r, int x, int reach, auto&& visit) {
        int j = work.rowStart[static_cast<size_t>(r)];
        const int end = work.rowStart[static_cast<size_t>(r) + 1];
        // The first dot of the row within reach to the left.
        for (int step = end - j; step > 0;) {
            const int half = step / 2;
            if (X(j + half) < x - reach) {
                j += half + 1;
                step -= half + 1;
            } else {
                step = half;
            }
        }
        for (; j < end && X(j) <= x + reach; ++j)
            visit(j);
    };
    // Every dot but i within `reach` (at most kReach) both ways, in the list's order.
    auto forNeighbours = [&](int i, int reach, auto&& visit) {
        const int x = X(i), y = Y(i);
        for (int r = std::max(0, y - reach); r <= std::min(rows - 1, y + reach); ++r)
            forRow(r, x, reach, [&](int j) {
                if (j != i)
                    visit(j, X(j) - x, Y(j) - y);
            });
    };
    // The pitch: the median distance to the nearest dot.
    std::vector<double> nearest;
    nearest.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The least squared distance within reach: rows outwards from the
        // dot's own, until a row lies farther than the nearest dot found.
        int best = -1;
        const int x = X(i), y = Y(i);
        for (int d = 0; d <= kReach && (best < 0 || d * d <= best); ++d)
            for (int side = d == 0 ? 1 : 0; side < 2; ++side) {
                const int r = side == 0 ? y - d : y + d;
                if (r < 0 || r >= rows)
                    continue;
                forRow(r, x, kReach, [&](int j) {
                    if (j == i)
                        return;
                    const int dx = X(j) - x, dy = Y(j) - y;
                    const int dd = dx * dx + dy * dy;
                    best = best < 0 ? dd : std::min(best, dd);
                });
            }
        if (best >= 0)
            nearest.push_back(std::sqrt(static_cast<double>(best)));
    }
    if (static_cast<int>(nearest.size()) < kMinDots)
        return false;
    std::nth_element(nearest.begin(), nearest.begin() + static_cast<std::ptrdiff_t>(nearest.size() / 2), nearest.end());
    double pitch = nearest[nearest.size() / 2];
    if (pitch < 3)
        return false;
    // The turn: the directions to neighbours about a pitch away, folded onto
    // a quarter turn, voted in degrees (each vote spread over its neighbours).
    std::array<double, 90> votes{};
    const int voteReach = std::min(kReach, static_cast<int>(1.3 * pitch) + 1);
    for (int i = 0; i < n; ++i)
        forNeighbours(i, voteReach, [&](int, int dx, int dy) {
            const double len = std::hypot(dx, dy);
            if (len < 0.75 * pitch || len > 1.3 * pitch)
                return;
            double deg = std::atan2(dy, dx) * 180 / 3.14159265358979;
            deg = std::fmod(std::fmod(deg, 90) + 90, 90);
            const int b = static_cast<int>(deg) % 90;
            votes[static_cast<size_t>(b)] += 2;
            votes[static_cast<size_t>((b + 1) % 90)] += 1;
            votes[static_cast<size_t>((b + 89) % 90)] += 1;
        });
    const int turn = static_cast<int>(std::max_element(votes.begin(), votes.end()) - votes.begin());
    double t = (turn + 0.5) * 3.14159265358979 / 180;
    Affine f;
    f.ax = pitch * std::cos(t), f.ay = pitch * std::sin(t), f.bx = -f.ay, f.by = f.ax;
    // Lattice cells by spreading from dot to dot: a neighbour within two
    // steps either way whose offset is whole steps gets its cell from its
    // neighbour's. The largest group is the symbol.
    const double det = f.ax * f.by - f.ay * f.bx;
    auto steps = [&](int dx, int dy, double& a, double& b) {
        a = (dx * f.by - dy * f.bx) / det;
        b = (f.ax * dy - f.ay * dx) / det;
    };
    // Within two steps and the slack either way along the lattice's two
    // square axes a pitch long: at most (2 + kSlack) * pitch * sqrt(2) across or down.
    const int stepReach = std::min(kReach, static_cast<int>((2 + kSlack) * 1.4143 * pitch) + 1);
    work.cellOfDot.assign(2 * static_cast<size_t>(n), 0);
    std::vector<int> group(static_cast<size_t>(n), -1), queue;
    int best = -1, bestSize = 0, groups = 0;
    for (int start = 0; start < n; ++start) {
        if (group[static_cast<size_t>(start)] >= 0)
            continue;
        int size = 0;
        queue.assign(1, start);
        group[static_cast<size_t>(start)] = groups;
        work.cellOfDot[2 * static_cast<size_t>(start)] = 0;
        work.cellOfDot[2 * static_cast<size_t>(start) + 1] = 0;
        for (size_t q = 0; q < queue.size(); ++q) {
            const int i = queue[q];
            ++size;
            forNeighbours(i, stepReach, [&](int j, int dx, int dy) {
                if (group[static_cast<size_t>(j)] >= 0)
                    return;
                double a, b;
                steps(dx, dy, a, b);
                const double ra = std::round(a), rb = std::round(b);
                if (std::abs(a - ra) > kSlack || std::abs(b - rb) > kSlack || std::abs(ra) > 2 || std::abs(rb) > 2)
                    return;
                group[static_cast<size_t>(j)] = groups;
                work.cellOfDot[2 * static_cast<size_t>(j)] = work.cellOfDot[2 * static_cast<size_t>(i)] + static_cast<int>(ra);
                work.cellOfDot[2 * static_cast<size_t>(j) + 1] =
                    work.cellOfDot[2 * static_cast<size_t>(i) + 1] + static_cast<int>(rb);
                queue.push_back(j);
            });
        }
        if (size > bestSize)
            bestSize = size, best = groups;
        ++groups;
    }
    if (bestSize < kMinDots)
        return false;
    // The lattice fitted to the group's dots: x and y each a plane over the
    // cells (least squares), so that the pitch and turn come from all of them.
    std::array<std::array<double, 3>, 3> m{};
    std::array<double, 3> rx{}, ry{};
    int c0 = 1 << 20, r0 = 1 << 20, c1 = -(1 << 20), r1 = -(1 << 20);
    for (int i = 0; i < n; ++i) {
        if (group[static_cast<size_t>(i)] != best)
            continue;
        const double a = work.cellOfDot[2 * static_cast<size_t>(i)], b = work.cellOfDot[2 * static_cast<size_t>(i) + 1];
        const double v[3] = {1, a, b};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                m[static_cast<size_t>(r)][static_cast<size_t>(c)] += v[r] * v[c];
            rx[static_cast<size_t>(r)] += v[r] * (X(i) + 0.5);
            ry[static_cast<size_t>(r)] += v[r] * (Y(i) + 0.5);
        }
        c0 = std::min(c0, static_cast<int>(a)), c1 = std::max(c1, static_cast<int>(a));
        r0 = std::min(r0, static_cast<int>(b)), r1 = std::max(r1, static_cast<int>(b));
    }
    if (!Solve3(m, rx) || !Solve3(m, ry))
        return false;
    f = {rx[0], ry[0], rx[1], ry[1], rx[2], ry[2]};
    const double fdet = f.ax * f.by - f.ay * f.bx;
    if (std::abs(fdet) < 4 || c1 - c0 > 200 || r1 - r0 > 200)
        return false;
    const int cols = c1 - c0 + 1, cellRows = r1 - r0 + 1;
    work.cells.assign(static_cast<size_t>(cols) * static_cast<size_t>(cellRows), 0);
    for (int i = 0; i < n; ++i)
        if (group[static_cast<size_t>(i)] == best)
            work.cells[static_cast<size_t>(work.cellOfDot[2 * static_cast<size_t>(i) + 1] - r0) * static_cast<size_t>(cols) +
                       static_cast<size_t>(work.cellOfDot[2 * static_cast<size_t>(i)] - c0)] = 1;
    // The cells' extent in pixels: the corners of the cell range, half a
    // cell beyond them; a pixel further out is ground.
    double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
    for (const double a : {c0 - 0.5, c1 + 0.5})
        for (const double b : {r0 - 0.5, r1 + 0.5}) {
            const double px = f.ox + a * f.ax + b * f.bx, py = f.oy + a * f.ay + b * f.by;
            minX = std::min(minX, px), maxX = std::max(maxX, px), minY = std::min(minY, py), maxY = std::max(maxY, py);
        }
    auto within = [](double v, int margin, int size) {
        return static_cast<int>(std::clamp(v + margin, 0.0, static_cast<double>(size)));
    };
    // The part of the picture drawn: all of it, or (`cut`) the cells and a
    // quiet zone of a few modules around them.
    const int margin = cut ? static_cast<int>(std::ceil(kCutModules * std::sqrt(std::abs(fdet)))) + 4 : 0;
    LatticeCut part{0, 0, width, rows, std::sqrt(std::abs(fdet))};
    if (cut) {
        part = {within(std::floor(minX), -margin, width), within(std::floor(minY), -margin, rows),
                within(std::ceil(maxX), margin, width), within(std::ceil(maxY), margin, rows), part.pitch};
        part.right = std::max(part.right, part.left + 1);
        part.bottom = std::max(part.bottom, part.top + 1);
        *cut = part;
    }
    const int inkLeft = within(std::floor(minX), -1, width), inkRight = within(std::ceil(maxX), 1, width);
    const int inkTop = within(std::floor(minY), -1, rows), inkBottom = within(std::ceil(maxY), 1, rows);
    // Every pixel in the cell it falls in: ink where that cell holds a dot.
    const std::uint8_t ink = darkMarks ? 40 : 215, ground = darkMarks ? 215 : 40;
    const size_t partWidth = static_cast<size_t>(part.right - part.left);
    out.assign(partWidth * static_cast<size_t>(part.bottom - part.top), ground);
    // The nearest whole step, counted from the first cell: the floor of
    // v + 0.5 as the truncation of a positive number, without a call or a
    // branch (beyond the lattice's few hundred cells every value is off it
    // alike).
    constexpr double kOffset = 1 << 20;
    auto nearestStep = [](double v, int first) {
        const double shifted = v + (0.5 + kOffset);
        const double within = shifted > 0 ? (shifted < 2 * kOffset ? shifted : 2 * kOffset) : 0.0;
        return static_cast<int>(within) - (first + static_cast<int>(kOffset));
    };
    // The cell coordinates are linear along a row: a start and a step.
    const double inverse = 1 / fdet;
    const double stepA = f.by * inverse, stepB = -f.ay * inverse;
    for (int y = std::max(inkTop, part.top); y < std::min(inkBottom, part.bottom); ++y) {
        std::uint8_t* to = out.data() + static_cast<size_t>(y - part.top) * partWidth;
        const double dy = y + 0.5 - f.oy, dx0 = 0.5 - f.ox;
        const double startA = (dx0 * f.by - dy * f.bx) * inverse, startB = (f.ax * dy - f.ay * dx0) * inverse;
        for (int x = std::max(inkLeft, part.left); x < std::min(inkRight, part.right); ++x) {
            const unsigned a = static_cast<unsigned>(nearestStep(startA + x * stepA, c0));
            const unsigned b = static_cast<unsigned>(nearestStep(startB + x * stepB, r0));
            if (a < static_cast<unsigned>(cols) && b < static_cast<unsigned>(cellRows) &&
                work.cells[static_cast<size_t>(b) * static_cast<size_t>(cols) + a])
                to[x - part.left] = ink;
        }
    }
    return true;
}

}  // namespace dorvane::marks
