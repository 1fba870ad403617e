/*
 * Paints synthetic marked parts into a floating-point grey canvas. PaintSurface fills every pixel
 * with a textured ground built from lattice value noise, per-pixel grain and, by surface, streaks,
 * pores or fibres. PaintMark then blends the module matrix's marks into that ground through a
 * projective frame, reading the ground pixel by pixel, so painting a surface afterwards would
 * erase the symbol. AddGlare, AddScratch and AddLightGradient add disturbances on top. All
 * randomness comes from std::mt19937 engines seeded by the caller.
 */
#include "PartMarkRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

namespace dmtest {

namespace {

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

double UniformIn(std::mt19937& rng, double lo, double hi)
{
    return lo + (hi - lo) * std::uniform_real_distribution<double>(0.0, 1.0)(rng);
}

// Smooth random values on a lattice of `cell` pixels, bilinear with a
// smoothstep between lattice points: blotches of about that size.
class ValueNoise {
public:
    // The lattice has three cells more than the canvas needs: width 200 and cell 50 give across =
    // 7, and x = 199 uses lattice columns 3 and 4. Values are standard normal, so callers scale
    // them into grey levels.
    ValueNoise(int width, int height, double cell, std::mt19937& rng)
        : cell(cell), across(static_cast<int>(width / cell) + 3), down(static_cast<int>(height / cell) + 3),
          values(static_cast<size_t>(across) * static_cast<size_t>(down))
    {
        std::normal_distribution<float> normal(0.0f, 1.0f);
        for (float& v : values)
            v = normal(rng);
    }
    float At(double x, double y) const
    {
        const double fx = x / cell, fy = y / cell;
        // Clamping the cell to across - 2 and the fraction to [0, 1] holds points outside the
        // lattice at the edge values and keeps index + 1 in range.
        const int ix = std::clamp(static_cast<int>(fx), 0, across - 2), iy = std::clamp(static_cast<int>(fy), 0, down - 2);
        auto smooth = [](double t) { return t * t * (3 - 2 * t); };
        const double tx = smooth(std::clamp(fx - ix, 0.0, 1.0)), ty = smooth(std::clamp(fy - iy, 0.0, 1.0));
        auto v = [&](int x, int y) { return static_cast<double>(values[static_cast<size_t>(y) * across + x]); };
        const double top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * tx;
        const double bottom = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * tx;
        return static_cast<float>(top + (bottom - top) * ty);
    }

private:
    double cell;
    int across, down;
    std::vector<float> values;
};

// A small dark or bright round spot (a pore, a fleck), soft at its rim.
void Spot(GreyImage& canvas, double cx, double cy, double radius, double delta)
{
    const int x0 = std::max(0, static_cast<int>(cx - radius - 1)), x1 = std::min(canvas.width - 1, static_cast<int>(cx + radius + 1));
    const int y0 = std::max(0, static_cast<int>(cy - radius - 1)), y1 = std::min(canvas.height - 1, static_cast<int>(cy + radius + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Full delta inside radius - 0.5, fading linearly to 0 at radius + 0.5: with radius 2,
            // a pixel centre at distance 2 gets half.
            const double w = std::clamp(radius + 0.5 - d, 0.0, 1.0);
            canvas.At(x, y) += static_cast<float>(delta * w);
        }
}

// One mark of the symbol: where its centre lies (frame units) and its size.
struct Dot {
    double u = 0, v = 0, radius = 0;
    float level = 0;
};

}  // namespace

void PaintSurface(GreyImage& canvas, Surface surface, float level, double degrees, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<float> grain(0.0f, 1.0f);
    const double a = Radians(degrees), dx = std::cos(a), dy = std::sin(a);
    const int w = canvas.width, h = canvas.height;
    // The broad noise, with a cell of 40 to 90 pixels, is drawn first for every surface, so it
    // takes the same place in the random sequence whatever the surface.
    const ValueNoise broad(w, h, UniformIn(rng, 40, 90), rng);
    switch (surface) {
    case Surface::Brushed: {
        // Streaks: a random level per line across the brushing direction,
        // smoothed over a pixel or two, plus a longer wave.
        const int lines = static_cast<int>(std::hypot(w, h)) + 4;
        std::vector<float> streak(static_cast<size_t>(2 * lines));
        for (float& s : streak)
            s = grain(rng);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // across is the signed distance from the brushing line through the origin, shifted
                // by lines into the array. The clamp to 1 .. 2 lines - 2 keeps i - 1 and i + 1
                // valid.
                const double across = -dy * x + dx * y + lines;
                const int i = std::clamp(static_cast<int>(across), 1, 2 * lines - 2);
                const float s = 0.5f * streak[static_cast<size_t>(i)] + 0.25f * (streak[static_cast<size_t>(i - 1)] + streak[static_cast<size_t>(i + 1)]);
                canvas.At(x, y) = level + 9 * s + 6 * broad.At(x, y) + 2 * grain(rng);
            }
        break;
    }
    case Surface::Blasted:
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                canvas.At(x, y) = level + 8 * broad.At(x, y) + 9 * grain(rng);
        break;
    case Surface::Cast: {
        const ValueNoise blotch(w, h, UniformIn(rng, 10, 20), rng);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                canvas.At(x, y) = level + 10 * broad.At(x, y) + 8 * blotch.At(x, y) + 4 * grain(rng);
        // Pores: small dark pits scattered over the casting.
        const int pores = w * h / 900;
        for (int i = 0; i < pores; ++i)
            Spot(canvas, UniformIn(rng, 0, w), UniformIn(rng, 0, h), UniformIn(rng, 0.6, 2.2), -UniformIn(rng, 15, 45));
        break;
    }
    case Surface::Anodised:
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                canvas.At(x, y) = level + 5 * broad.At(x, y) + 3 * grain(rng);
        break;
    case Surface::Cardboard: {
        // Flutes under the liner show as soft stripes; fibres as short lines.
        const double period = UniformIn(rng, 14, 26);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double across = -dy * x + dx * y;
                canvas.At(x, y) = level + 6 * static_cast<float>(std::sin(2 * std::numbers::pi * across / period)) +
                                  7 * broad.At(x, y) + 4 * grain(rng);
            }
        // One fibre per 400 pixels, walked in 0.7-pixel steps so no pixel along it is skipped. A
        // pixel that two steps land in takes delta twice, and steps off the canvas are dropped.
        const int fibres = w * h / 400;
        for (int i = 0; i < fibres; ++i) {
            const double fx = UniformIn(rng, 0, w), fy = UniformIn(rng, 0, h), fa = UniformIn(rng, 0, 2 * std::numbers::pi);
            const double length = UniformIn(rng, 4, 14), delta = UniformIn(rng, -14, 14);
            for (double t = 0; t < length; t += 0.7) {
                const int x = static_cast<int>(fx + t * std::cos(fa)), y = static_cast<int>(fy + t * std::sin(fa));
                if (x >= 0 && y >= 0 && x < w && y < h)
                    canvas.At(x, y) += static_cast<float>(delta);
            }
        }
        break;
    }
    }
}

Homography PaintMark(GreyImage& canvas, const ModuleMatrix& m, const MarkOptions& o)
{
    // Throws before any drawing, so a rejected call leaves the canvas unchanged.
    if (m.rows < 1 || m.columns < 1 || o.supersample < 1 || o.markSize <= 0)
        throw std::invalid_argument("bad symbol or mark options");
    // Frame points (0, 0), (columns, 0), (columns, rows) and (0, rows) go to corners[0],
    // corners[3], corners[2] and corners[1]. So corners[0] is the symbol's top-left, corners[1]
    // bottom-left, corners[2] bottom-right and corners[3] top-right.
    const Homography frame = RectangleToQuad(m.columns, m.rows, {o.corners[0], o.corners[3], o.corners[2], o.corners[1]});
    const Homography toFrame = frame.Inverse();
    std::mt19937 rng(o.seed);

    // Every dark module's mark, placed and sized once.
    std::vector<Dot> dots(static_cast<size_t>(m.rows) * static_cast<size_t>(m.columns));
    // Draws are made for every module, light or dark, so each dark module's mark does not depend
    // on the other modules' values.
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.columns; ++c) {
            Dot& d = dots[static_cast<size_t>(r) * m.columns + c];
            d.u = c + 0.5 + UniformIn(rng, -o.jitter, o.jitter);
            d.v = r + 0.5 + UniformIn(rng, -o.jitter, o.jitter);
            d.radius = 0.5 * o.markSize * (1 + UniformIn(rng, -o.sizeVariation, o.sizeVariation));
            d.level = o.markLevel + static_cast<float>(UniformIn(rng, -6, 6));
            if (!m.At(r, c))
                d.radius = 0;
        }
    const double light = Radians(o.lightDegrees);
    const double lx = std::cos(light), ly = std::sin(light);

    // The mark at one frame point: the share of the mark's colour that
    // replaces the surface (0 none) and the light on the pit's walls.
    auto markAt = [&](double u, double v, float& level, float& wall) {
        const int c0 = static_cast<int>(std::floor(u)), r0 = static_cast<int>(std::floor(v));
        float best = 0;
        // Only the point's module and its eight neighbours are searched; the dot with the largest
        // share wins, and the first one found keeps a tie.
        for (int r = r0 - 1; r <= r0 + 1; ++r)
            for (int c = c0 - 1; c <= c0 + 1; ++c) {
                if (r < 0 || c < 0 || r >= m.rows || c >= m.columns)
                    continue;
                const Dot& d = dots[static_cast<size_t>(r) * m.columns + c];
                if (d.radius <= 0)
                    continue;
                const double du = u - d.u, dv = v - d.v;
                float share = 0, shine = 0;
                if (o.kind == MarkKind::Etched) {
                    // Etched marks are squares of half-side radius with a hard edge.
                    const double e = std::max(std::abs(du), std::abs(dv));
                    share = e < d.radius ? 1.0f : 0.0f;
                } else {
                    const double t = std::hypot(du, dv) / d.radius;
                    if (t >= 1)
                        continue;
                    if (o.kind == MarkKind::InkJet) {
                        // Ink jet: full colour out to 0.8 of the radius, then a linear fade, so t
                        // = 0.9 gives 0.5.
                        share = static_cast<float>(std::clamp((1 - t) / 0.2, 0.0, 1.0));
                    } else {
                        // A pit: a dark floor, walls rising to the rim; the
                        // wall turned to the light shines, the other lies in shadow.
                        const double floor = 0.55;
                        // Pit: share 1 on the floor (t < 0.55), falling as 1 - s squared across
                        // the wall: t = 0.775 gives s = 0.5 and share 0.75.
                        const double s = t < floor ? 0 : (t - floor) / (1 - floor);
                        share = static_cast<float>(1 - s * s);
                        // The first factor is minus the cosine between the offset and the light
                        // direction, in frame units. Multiplying by sin(pi s) makes wall light
                        // zero at the floor edge and the rim, and largest mid-wall.
                        if (t > 1e-9)
                            shine = static_cast<float>(-(du * lx + dv * ly) / (t * d.radius) * std::sin(std::numbers::pi * s));
                    }
                }
                if (share > best) {
                    best = share;
                    level = d.level;
                    wall = shine;
                }
            }
        return best;
    };

    // The painted area: the symbol's own frame.
    double minX = canvas.width, minY = canvas.height, maxX = 0, maxY = 0;
    // The corners lie one module beyond the symbol on each side, so the painted box takes in the
    // rims of the edge marks.
    for (Point2 p : {Point2{-1, -1}, Point2{m.columns + 1.0, -1}, Point2{m.columns + 1.0, m.rows + 1.0}, Point2{-1, m.rows + 1.0}}) {
        const Point2 image = frame.Apply(p);
        minX = std::min(minX, image.x), minY = std::min(minY, image.y);
        maxX = std::max(maxX, image.x), maxY = std::max(maxY, image.y);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX))), y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int x1 = std::min(canvas.width - 1, static_cast<int>(std::ceil(maxX)));
    const int y1 = std::min(canvas.height - 1, static_cast<int>(std::ceil(maxY)));
    const int n = o.supersample;
    const float perSample = 1.0f / static_cast<float>(n * n);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float ground = canvas.At(x, y);
            float sum = 0;
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k) {
                    // n x n samples at sub-pixel centres, each mapped back to the frame; with n =
                    // 3, each of the 9 samples weighs 1/9.
                    const Point2 f = toFrame.Apply({x + (k + 0.5) / n, y + (j + 0.5) / n});
                    float level = 0, wall = 0;
                    const float share = markAt(f.x, f.y, level, wall);
                    // A sample no mark covers adds the ground unchanged, since level and wall stay
                    // 0. Walls shift the level by wallContrast times shine.
                    sum += ground + (level - ground) * share + static_cast<float>(o.wallContrast) * wall;
                }
            canvas.At(x, y) = sum * perSample;
        }
    return frame;
}

void AddGlare(GreyImage& canvas, Point2 centre, double radius, double strength)
{
    // Gaussian bump: at distance radius the added light is exp(-0.5), about 0.61 of strength.
    // Every canvas pixel is visited.
    const double k = 0.5 / (radius * radius);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const double dx = x + 0.5 - centre.x, dy = y + 0.5 - centre.y;
            canvas.At(x, y) += static_cast<float>(strength * std::exp(-(dx * dx + dy * dy) * k));
        }
}

void AddScratch(GreyImage& canvas, Point2 a, Point2 b, double width, double delta)
{
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length <= 0)
        return;
    const double nx = -(b.y - a.y) / length, ny = (b.x - a.x) / length;
    const double half = 0.5 * width;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
            const double along = (px * (b.x - a.x) + py * (b.y - a.y)) / length;
            // Pixels whose projection falls before a or past b are skipped, so the scratch ends
            // are cut square.
            if (along < 0 || along > length)
                continue;
            const double d = std::abs(px * nx + py * ny);
            // Full delta within half - 0.5 of the line, fading over one pixel: width 2 gives half
            // strength at distance 1.
            const double w = std::clamp(half + 0.5 - d, 0.0, 1.0);
            canvas.At(x, y) += static_cast<float>(delta * w);
        }
}

void AddLightGradient(GreyImage& canvas, double depth, double degrees)
{
    const double a = Radians(degrees), dx = std::cos(a), dy = std::sin(a);
    double lo = 1e18, hi = -1e18;
    // The four corners' projections bound the range, so t runs from 0 at the corner opposite the
    // direction to 1 at the corner it points to.
    for (Point2 p : {Point2{0, 0}, Point2{1.0 * canvas.width, 0}, Point2{0, 1.0 * canvas.height},
                     Point2{1.0 * canvas.width, 1.0 * canvas.height}}) {
        lo = std::min(lo, p.x * dx + p.y * dy);
        hi = std::max(hi, p.x * dx + p.y * dy);
    }
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const double t = ((x + 0.5) * dx + (y + 0.5) * dy - lo) / std::max(1e-9, hi - lo);
            // The factor is multiplicative, 1 - depth at t = 0: depth 0.3 turns 200 into 140 and
            // 40 into 28, so contrast shrinks in proportion.
            canvas.At(x, y) *= static_cast<float>(1 - depth * (1 - t));
        }
}

}  // namespace dmtest
