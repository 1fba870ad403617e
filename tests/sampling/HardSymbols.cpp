/*
 * Builds hard test pictures from a seed. The seed alone fixes the kind, and one Mersenne Twister
 * then draws the message, the shape and every render setting in a fixed order, so a seed always
 * gives the same picture. Tilt and Shear compute explicit corners and a picture size that holds
 * them; the other kinds only adjust RenderOptions. The reader's minimum module size is derived
 * last, from the pitch actually drawn.
 */
#include "HardSymbols.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "support/SymbolBuilder.h"

namespace dmtest {

const char* HardKindName(HardKind kind)
{
    switch (kind) {
    case HardKind::Tilt: return "tilt";
    case HardKind::Shear: return "shear";
    case HardKind::Blur: return "blur";
    case HardKind::LowContrast: return "low-contrast";
    case HardKind::Borderless: return "borderless";
    case HardKind::SmallModules: return "small-modules";
    }
    return "?";
}

namespace {

// A square of half side h seen by a pinhole camera at distance 4h after
// turning it by `tilt` out of the picture plane about an axis at `axis`
// radians, then by `spin` within the plane; corners in the order 0..3.
std::array<Point2, 4> TiltedCorners(double half, double tiltDeg, double axis, double spin, Point2 centre,
                                    double aspect)
{
    const double t = tiltDeg * std::numbers::pi / 180.0;
    const double distance = 4.0 * half;
    const double local[4][2] = {{-half * aspect, half}, {-half * aspect, -half}, {half * aspect, -half}, {half * aspect, half}};
    std::array<Point2, 4> out;
    for (int k = 0; k < 4; ++k) {
        // Into the axis frame, tilt about the axis (its across part gets depth), back.
        const double ca = std::cos(axis), sa = std::sin(axis);
        const double along = ca * local[k][0] + sa * local[k][1];
        const double across = -sa * local[k][0] + ca * local[k][1];
        const double acrossT = across * std::cos(t), depth = across * std::sin(t);
        const double x = ca * along - sa * acrossT, y = sa * along + ca * acrossT;
        // A corner pushed away (positive depth) shrinks toward the centre and one brought nearer
        // grows: with a 20 degree tilt, a corner with across = h gets depth 0.342h and scale 4h /
        // 4.342h, about 0.921. For a square and tilts under 45 degrees, |depth| stays under h, so
        // the denominator stays above 3h.
        const double s = distance / (distance + depth);
        const double cs = std::cos(spin), ss = std::sin(spin);
        out[static_cast<size_t>(k)] = {centre.x + s * (cs * x - ss * y), centre.y + s * (ss * x + cs * y)};
    }
    return out;
}

}  // namespace

HardSymbol MakeHardSymbol(std::uint32_t seed)
{
    // The product is unsigned and wraps instead of overflowing, so every seed gives a defined
    // generator state.
    std::mt19937 rng(seed * 2654435761u + 12345u);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    HardSymbol out;
    // The kind comes from the seed, not the generator: seeds 3, 12 and 18 give LowContrast, Tilt
    // and Tilt.
    out.kind = static_cast<HardKind>(seed % kHardKindCount);
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Every draw from here on consumes the generator in order. Adding, removing or reordering a
    // draw changes the picture of every seed, including the fixed seeds the fallback tests rely
    // on.
    const int length = pick(3, 40);
    for (int i = 0; i < length; ++i)
        out.text += kAlphabet[pick(0, 61)];
    BuiltSymbol symbol = BuildAsciiSymbol(out.text);
    // One in four a rectangle when the text fits one.
    if (pick(0, 3) == 0) {
        const int rect = SmallestSizeFor(static_cast<int>(symbol.data.size()), SymbolShape::Rectangle);
        // A negative index means no rectangle holds the data, and the square symbol is kept.
        if (rect >= 0)
            symbol = BuildAsciiSymbol(out.text, rect);
    }
    const ModuleMatrix& modules = symbol.modules;

    RenderOptions o;
    o.polarity = pick(0, 4) == 0 ? Polarity::LightOnDark : Polarity::DarkOnLight;
    o.darkLevel = pick(10, 60);
    o.lightLevel = pick(190, 245);
    o.noiseSigma = uniform(0.0, 4.0);
    o.noiseSeed = seed + 1;
    o.rotationDegrees = uniform(0.0, 360.0);
    o.moduleSize = uniform(4.0, 7.0);
    o.quietZone = 3;
    // pitch follows the module size drawn, since Blur and SmallModules redraw it and minModuleSize
    // is derived from pitch.
    double pitch = o.moduleSize;
    switch (out.kind) {
    case HardKind::Tilt:
    case HardKind::Shear: {
        // For 12 rows of 5 pixels, half is 30; with 12 x 26 modules the aspect is about 2.17,
        // giving a half width of 65.
        const double half = 0.5 * modules.rows * o.moduleSize;
        const double aspect = static_cast<double>(modules.columns) / modules.rows;
        std::array<Point2, 4> c;
        if (out.kind == HardKind::Tilt) {
            c = TiltedCorners(half, uniform(12.0, 25.0), uniform(0.0, std::numbers::pi),
                              uniform(0.0, 2 * std::numbers::pi), {0, 0}, aspect);
        } else {
            // A shear along the columns: the rows stay level, the columns lean.
            const double shear = uniform(0.12, 0.3) * (pick(0, 1) ? 1 : -1);
            const double spin = uniform(0.0, 2 * std::numbers::pi);
            const double local[4][2] = {{-half * aspect, half}, {-half * aspect, -half}, {half * aspect, -half}, {half * aspect, half}};
            for (int k = 0; k < 4; ++k) {
                // With shear 0.2 and half 30, the top corners move 6 pixels one way and the bottom
                // corners 6 the other, before the spin.
                const double x = local[k][0] + shear * local[k][1], y = local[k][1];
                c[static_cast<size_t>(k)] = {std::cos(spin) * x - std::sin(spin) * y, std::sin(spin) * x + std::cos(spin) * y};
            }
        }
        // The picture holds the whole symbol with three modules of ground around it.
        double minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
        for (const Point2& p : c) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // After the shift the box's least corner lies at margin on both axes; 5-pixel modules give
        // margin 19, and the width is the box plus 38, truncated.
        const double margin = 3 * o.moduleSize + 4;
        for (Point2& p : c)
            p = {p.x - minX + margin, p.y - minY + margin};
        o.width = static_cast<int>(maxX - minX + 2 * margin);
        o.height = static_cast<int>(maxY - minY + 2 * margin);
        o.corners = c;
        break;
    }
    case HardKind::Blur:
        o.moduleSize = pitch = uniform(3.0, 6.0);
        o.blurSigma = uniform(0.4, 0.6) * o.moduleSize;
        break;
    case HardKind::LowContrast: {
        const int mid = pick(90, 170), gap = pick(22, 36);
        // Halving truncates: mid 120 with gap 25 gives levels 108 and 132, a contrast of 24.
        o.darkLevel = mid - gap / 2;
        o.lightLevel = mid + gap / 2;
        o.noiseSigma = uniform(1.0, 3.0);
        o.blurSigma = uniform(0.1, 0.3) * o.moduleSize;
        break;
    }
    case HardKind::Borderless:
        o.quietZone = 0;
        o.rotationDegrees = 90.0 * pick(0, 3);
        break;
    case HardKind::SmallModules:
        o.moduleSize = pitch = uniform(2.0, 4.0);
        o.blurSigma = uniform(0.0, 0.4);
        o.noiseSigma = uniform(0.0, 2.0);
        break;
    }
    // This is three quarters of the pitch, truncated and held to 2..6: pitch 5.5 gives 4, and
    // pitch 2.5 gives 1, which is raised to 2.
    out.minModuleSize = std::clamp(static_cast<int>(pitch * 0.75), 2, 6);
    out.picture = RenderSymbol(modules, o);
    return out;
}

}  // namespace dmtest
