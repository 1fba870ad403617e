/*
 * Paints symbols from module matrices onto grey canvases through a homography from a flat module
 * frame to the image, with an optional bend of the columns around a cylinder and a row shift for a
 * tilted view. PaintSymbol samples each pixel several times, maps each sample back through the
 * inverse frame, the column unbend and the row shift, and blends ink, ground or nothing into the
 * pixel. PaintedSymbol keeps the same geometry, so ModuleCentre runs the forward path for the
 * tests. PlaceSymbol, ShrinkFarSide and FitOnCanvas build and move the corner quad before
 * painting, and MotionBlur works on a finished image.
 */
#include "PhotoRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace dmtest {

namespace {

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Flat frame column u' of the bent symbol's column u, and back; both keep
// 0 and the last column edge where they are.
double BendColumn(double u, int columns, double bendDegrees)
{
    if (bendDegrees <= 0)
        return u;
    // The sine stretches the middle columns and squeezes the edge ones. For 18 columns at 30
    // degrees, half is 9 and sin(limit) is 0.5, so bent u 13.5 maps to 9 + 9 * sin(0.2618) / 0.5 ≈
    // 13.66.
    const double half = 0.5 * columns, limit = Radians(bendDegrees);
    return half + half * std::sin((u - half) / half * limit) / std::sin(limit);
}

double UnbendColumn(double flat, int columns, double bendDegrees)
{
    if (bendDegrees <= 0)
        return flat;
    const double half = 0.5 * columns, limit = Radians(bendDegrees);
    // The clamp keeps asin in its domain for quiet-zone points farther from the middle than the
    // cylinder's radius; those points all land at the cylinder's side.
    const double s = std::clamp((flat - half) / half * std::sin(limit), -1.0, 1.0);
    return half + half * std::asin(s) / limit;
}

// How far (modules, along the columns of the flat frame) a cylinder seen
// `tiltDegrees` off square-on shifts row points at bent column u: the depth
// of the surface there, R (1 - cos angle), seen at the tilt.
double RowShift(double u, int columns, double bendDegrees, double tiltDegrees)
{
    if (bendDegrees <= 0 || tiltDegrees == 0)
        return 0;
    const double half = 0.5 * columns, limit = Radians(bendDegrees);
    const double radius = half / std::sin(limit);
    // The shift is zero at the middle column and largest at both edges, with the sign of the tilt.
    // For 18 columns, a 30 degree bend and a 40 degree tilt: radius 18, depth 18 * (1 - cos 30°) ≈
    // 2.41, and the shift is about 2.02 modules.
    return radius * (1 - std::cos((u - half) / half * limit)) * std::tan(Radians(tiltDegrees));
}

Homography Frame(const ModuleMatrix& m, const std::array<Point2, 4>& c)
{
    // The corners are reordered before the call, so corner 0 is not the first point passed to
    // RectangleToQuad.
    return RectangleToQuad(m.columns, m.rows, {c[0], c[3], c[2], c[1]});
}

}  // namespace

Point2 PaintedSymbol::ModuleCentre(int row, int column) const
{
    // The centre is taken in bent columns and then moved into the flat frame, which is the inverse
    // of what sampleAt does.
    const double u = column + 0.5;
    return frame.Apply({BendColumn(u, columns, bendDegrees), row + 0.5 + RowShift(u, columns, bendDegrees, viewTiltDegrees)});
}

std::array<int, 2> FitOnCanvas(std::array<Point2, 4>& corners, double gapNear, double gapFar)
{
    return FitOnCanvas(corners, gapNear, gapNear, gapFar, gapFar);
}

std::array<int, 2> FitOnCanvas(std::array<Point2, 4>& corners, double left, double bottom, double right, double top)
{
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (const Point2& p : corners) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // The corners move so that the smallest x lands at `left` and the smallest y at `bottom`. For
    // x from -72 to 72 with gaps of 60, the width is ceil(144 + 120) = 264.
    for (Point2& p : corners)
        p = {p.x - minX + left, p.y - minY + bottom};
    return {std::max(1, static_cast<int>(std::ceil(maxX - minX + left + right))),
            std::max(1, static_cast<int>(std::ceil(maxY - minY + bottom + top)))};
}

void ShrinkFarSide(std::array<Point2, 4>& corners, double share)
{
    // Corners 2 and 3 move toward their shared midpoint, so a share of 0.2 keeps 80% of that
    // side's length.
    const Point2 mid{0.5 * (corners[2].x + corners[3].x), 0.5 * (corners[2].y + corners[3].y)};
    for (int k : {2, 3})
        corners[k] = {mid.x + (1 - share) * (corners[k].x - mid.x), mid.y + (1 - share) * (corners[k].y - mid.y)};
}

std::array<Point2, 4> PlaceSymbol(const ModuleMatrix& modules, Point2 centre, double moduleSize, double degrees,
                                  bool mirror)
{
    const double a = Radians(degrees), c = std::cos(a), s = std::sin(a);
    // A negative half width swaps the left and right corners, which mirrors the symbol.
    const double halfW = 0.5 * modules.columns * moduleSize * (mirror ? -1 : 1);
    const double halfH = 0.5 * modules.rows * moduleSize;
    auto place = [&](double lx, double ly) { return Point2{centre.x + c * lx - s * ly, centre.y + s * lx + c * ly}; };
    return {place(-halfW, halfH), place(-halfW, -halfH), place(halfW, -halfH), place(halfW, halfH)};
}

PaintedSymbol PaintSymbol(GreyImage& canvas, const ModuleMatrix& m, const PaintOptions& o)
{
    // Validation happens before anything is painted, so a throw leaves the canvas untouched.
    if (m.rows < 1 || m.columns < 1 || o.supersample < 1 || o.quietZone < 0)
        throw std::invalid_argument("bad symbol or paint options");
    PaintedSymbol painted;
    painted.corners = o.corners;
    painted.rows = m.rows;
    painted.columns = m.columns;
    painted.bendDegrees = o.bendDegrees;
    painted.viewTiltDegrees = o.viewTiltDegrees;
    painted.frame = Frame(m, o.corners);
    const Homography toFrame = painted.frame.Inverse();

    const bool lightOnDark = o.polarity == Polarity::LightOnDark;
    const float ground = static_cast<float>(lightOnDark ? o.darkLevel : o.lightLevel);
    const float ink = static_cast<float>(lightOnDark ? o.lightLevel : o.darkLevel);
    const double q = o.quietZone;
    // The spread is split between the two sides of a module: inkSpread 0.2 grows each edge by 0.1
    // module.
    const double grow = 0.5 * o.inkSpread;

    // The painted area: the symbol and its quiet zone.
    double minX = canvas.width, minY = canvas.height, maxX = 0, maxY = 0;
    // The row shift is largest at the edge columns, so padding v by its size at column 0 keeps the
    // arcs inside the box that is scanned.
    const double shift = std::abs(RowShift(0, m.columns, o.bendDegrees, o.viewTiltDegrees));
    for (Point2 p : {Point2{-q, -q - shift}, Point2{m.columns + q, -q - shift}, Point2{m.columns + q, m.rows + q + shift},
                     Point2{-q, m.rows + q + shift}}) {
        const Point2 image = painted.frame.Apply(p);
        minX = std::min(minX, image.x);
        minY = std::min(minY, image.y);
        maxX = std::max(maxX, image.x);
        maxY = std::max(maxY, image.y);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int x1 = std::min(canvas.width - 1, static_cast<int>(std::ceil(maxX)));
    const int y1 = std::min(canvas.height - 1, static_cast<int>(std::ceil(maxY)));

    auto isOn = [&](int row, int column) {
        // Out-of-range modules count as ground, so a spread near the symbol's border reaches
        // nothing beyond the matrix.
        return row >= 0 && row < m.rows && column >= 0 && column < m.columns && m.At(row, column);
    };
    // What one sample point shows: -1 outside the painted area, else 1 ink, 0 ground.
    auto sampleAt = [&](double x, double y) {
        const Point2 f = toFrame.Apply({x, y});
        const double u = UnbendColumn(f.x, m.columns, o.bendDegrees);
        const double v = f.y - RowShift(u, m.columns, o.bendDegrees, o.viewTiltDegrees);
        // The test uses the flat column f.x, not u. BendColumn keeps the edges, so the quiet
        // zone's width is measured in flat modules.
        if (f.x < -q || v < -q || f.x > m.columns + q || v > m.rows + q)
            return -1;
        const int column = static_cast<int>(std::floor(u)), row = static_cast<int>(std::floor(v));
        // With grow 0.1, a point at u = 5.95 also looks at column 6, so a dark column 6 covers it.
        // With grow 0, only the module under the point counts.
        if (grow >= 0) {
            // Spread: any ink module within reach of the point covers it.
            for (int r = static_cast<int>(std::floor(v - grow)); r <= static_cast<int>(std::floor(v + grow)); ++r)
                for (int c = static_cast<int>(std::floor(u - grow)); c <= static_cast<int>(std::floor(u + grow)); ++c)
                    if (isOn(r, c))
                        return 1;
            return 0;
        }
        // Loss: the ink module keeps only its middle.
        if (!isOn(row, column))
            return 0;
        // keep is the margin lost on each side: inkSpread -0.4 leaves the middle 0.6 of each ink
        // module.
        const double fu = u - column, fv = v - row, keep = -grow;
        return fu >= keep && fu <= 1 - keep && fv >= keep && fv <= 1 - keep ? 1 : 0;
    };

    const int n = o.supersample;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int inside = 0, on = 0;
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k) {
                    // Samples sit at the centres of an n-by-n grid inside the pixel's unit square,
                    // which starts at (x, y).
                    const int s = sampleAt(x + (k + 0.5) / n, y + (j + 0.5) / n);
                    inside += s >= 0 ? 1 : 0;
                    on += s > 0 ? 1 : 0;
                }
            // Pixels with no sample inside the painted area keep their value, so symbols painted
            // earlier on the same canvas survive.
            if (inside == 0)
                continue;
            const float share = 1.0f / static_cast<float>(n * n);
            const float old = canvas.At(x, y);
            // The inside share replaces the old value with ground, and the on share then moves it
            // toward ink. With n = 4, 8 samples inside and 4 on, the result is old + 0.5 (ground -
            // old) + 0.25 (ink - ground).
            canvas.At(x, y) = old + (ground - old) * static_cast<float>(inside) * share +
                              (ink - ground) * static_cast<float>(on) * share;
        }
    return painted;
}

PaintedPicture PaintOnOwnCanvas(const ModuleMatrix& modules, PaintOptions options, double margin)
{
    // The options arrive by value, so moving their corners leaves the caller's copy alone.
    const auto [width, height] = FitOnCanvas(options.corners, margin, margin);
    // The canvas starts at the quiet zone's level, so the quiet zone's edge leaves no seam.
    const int ground = options.polarity == Polarity::LightOnDark ? options.darkLevel : options.lightLevel;
    PaintedPicture picture{GreyImage(width, height, static_cast<float>(ground)), {}};
    picture.painted = PaintSymbol(picture.image, modules, options);
    return picture;
}

void MotionBlur(GreyImage& image, double length, double degrees)
{
    const int taps = static_cast<int>(std::ceil(length));
    // A length of 1 or less gives a single tap, and the image is left unchanged.
    if (taps < 2)
        return;
    const double dx = std::cos(Radians(degrees)), dy = std::sin(Radians(degrees));
    // The copy keeps the reads free of pixels that have already been blurred.
    const GreyImage source = image;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            float sum = 0;
            for (int t = 0; t < taps; ++t) {
                // Taps sit at the centres of equal steps across the track: length 5 gives offsets
                // -2, -1, 0, 1 and 2. Positions round to the nearest pixel and clamp at the
                // picture's edge.
                const double s = (t + 0.5) / taps * length - 0.5 * length;
                const int sx = std::clamp(static_cast<int>(std::lround(x + s * dx)), 0, image.width - 1);
                const int sy = std::clamp(static_cast<int>(std::lround(y + s * dy)), 0, image.height - 1);
                sum += source.At(sx, sy);
            }
            image.At(x, y) = sum / static_cast<float>(taps);
        }
}

}  // namespace dmtest
