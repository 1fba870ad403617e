/*
 * Renders a module matrix to grey levels through one homography from symbol coordinates (columns
 * from the left edge, rows from the top edge) to image coordinates. Its four corners come either
 * from an affine placement (module size, rotation, mirror, centre) or from the options' own
 * corners. SymbolMap turns them into the map, which RenderGrey stores with the corners and a
 * module pitch in the caller's geometry. Each pixel is classified by mapping its corners back
 * through the inverse, and only pixels that straddle a cell boundary are supersampled.
 * RenderSymbol then blurs, adds noise and packs the grey image.
 */
#include "SymbolRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace dmtest {

namespace {

// Euclidean distance, used to average the side lengths of a perspective into a module pitch.
double Distance(Point2 a, Point2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The four corners for the affine options, around the origin.
std::array<Point2, 4> AffineCorners(const ModuleMatrix& modules, const RenderOptions& o, Point2 centre)
{
    // Radians for cos and sin; a positive angle turns counterclockwise in the y-up frame.
    const double angle = o.rotationDegrees * std::numbers::pi / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    // A negative halfW swaps left and right in the symbol's own frame. For 10 modules of 10 pixels
    // around (100, 100), corner 1 moves from (50, 50) to (150, 50).
    const double halfW = 0.5 * modules.columns * o.moduleSize * (o.mirror ? -1 : 1);
    const double halfH = 0.5 * modules.rows * o.moduleSize;
    // Rotates the local offset by the angle, then shifts it to the centre.
    auto place = [&](double lx, double ly) { return Point2{centre.x + c * lx - s * ly, centre.y + s * lx + c * ly}; };
    // Symbol frame: x to the right along the columns, y up, origin at its centre.
    return {place(-halfW, halfH), place(-halfW, -halfH), place(halfW, -halfH), place(halfW, halfH)};
}

// Rows count down from the top edge, so v = 0 is the edge through corners 0 and 3, and v = rows is
// the edge through the vertex, corner 1.
Homography SymbolMap(const ModuleMatrix& modules, const std::array<Point2, 4>& corners)
{
    // (0, 0) is corner 0, (columns, 0) corner 3, (columns, rows) corner 2, (0, rows) corner 1.
    return RectangleToQuad(modules.columns, modules.rows, {corners[0], corners[3], corners[2], corners[1]});
}

}  // namespace

Point2 RenderedSymbol::ModuleCentre(int row, int column) const
{
    // Adding 0.5 to both coordinates puts the point in the middle of the cell before mapping.
    return symbolToImage.Apply({column + 0.5, row + 0.5});
}

std::array<Point2, 4> RenderedSymbol::CornersInMirroredView() const
{
    // Reflects each x about the image width and leaves y alone.
    std::array<Point2, 4> mirrored = corners;
    for (Point2& p : mirrored)
        p.x = pixels.width - p.x;
    return mirrored;
}

GreyImage RenderGrey(const ModuleMatrix& modules, const RenderOptions& o, RenderedSymbol& geometry)
{
    // Module size matters only on the affine path, because given corners replace it.
    if (modules.rows < 1 || modules.columns < 1)
        throw std::invalid_argument("empty module matrix");
    if (!o.corners && !(o.moduleSize > 0))
        throw std::invalid_argument("module size must be positive");
    if (o.supersample < 1 || o.quietZone < 0)
        throw std::invalid_argument("bad supersampling or quiet zone");

    // Size the image from the symbol plus its quiet zone.
    int width = o.width;
    int height = o.height;
    std::array<Point2, 4> corners;
    if (o.corners) {
        corners = *o.corners;
        // The automatic size reaches from the origin to the largest mapped x and y of the quiet
        // zone's outline. Starting the maxima at 1 keeps each side at least one pixel.
        if (width <= 0 || height <= 0) {
            const Homography map = SymbolMap(modules, corners);
            const double q = o.quietZone;
            double maxX = 1, maxY = 1;
            for (Point2 p : {Point2{-q, -q}, Point2{modules.columns + q, -q}, Point2{-q, modules.rows + q},
                             Point2{modules.columns + q, modules.rows + q}}) {
                const Point2 image = map.Apply(p);
                maxX = std::max(maxX, image.x);
                maxY = std::max(maxY, image.y);
            }
            // Only a missing dimension is derived; a given width or height is kept.
            width = width > 0 ? width : static_cast<int>(std::ceil(maxX));
            height = height > 0 ? height : static_cast<int>(std::ceil(maxY));
        }
    } else {
        if (width <= 0 || height <= 0) {
            // Bounding box of the rotated symbol with its quiet zone, centred at the origin.
            ModuleMatrix outline(modules.rows + 2 * o.quietZone, modules.columns + 2 * o.quietZone);
            double spanX = 0, spanY = 0;
            for (Point2 p : AffineCorners(outline, o, {0, 0})) {
                spanX = std::max(spanX, std::fabs(p.x));
                spanY = std::max(spanY, std::fabs(p.y));
            }
            width = width > 0 ? width : static_cast<int>(std::ceil(2 * spanX));
            height = height > 0 ? height : static_cast<int>(std::ceil(2 * spanY));
        }
        // The default centre is taken after sizing, so it follows an automatic size. For a 140
        // image, (70, 70) puts the vertex at (20, 20).
        corners = AffineCorners(modules, o, o.centre.value_or(Point2{0.5 * width, 0.5 * height}));
    }
    // The product is formed in long long so the pixel cap cannot overflow int.
    if (width < 1 || height < 1 || static_cast<long long>(width) * height > 64LL * 1024 * 1024)
        throw std::invalid_argument("image size out of range");

    geometry.corners = corners;
    geometry.symbolToImage = SymbolMap(modules, corners);
    // For a perspective, each side length is divided by its module count and the four results are
    // averaged.
    geometry.modulePitch = o.corners ? (Distance(corners[0], corners[3]) / modules.columns +
                                        Distance(corners[1], corners[2]) / modules.columns +
                                        Distance(corners[0], corners[1]) / modules.rows +
                                        Distance(corners[3], corners[2]) / modules.rows) / 4
                                     : o.moduleSize;

    // Ground fills the quiet zone and the off modules; polarity only swaps which level is ground
    // and which is ink.
    const bool lightOnDark = o.polarity == Polarity::LightOnDark;
    const float ground = static_cast<float>(lightOnDark ? o.darkLevel : o.lightLevel);
    const float ink = static_cast<float>(lightOnDark ? o.lightLevel : o.darkLevel);
    GreyImage image(width, height, ground);

    // Only pixels inside the symbol's bounding box can differ from the ground.
    double minX = width, minY = height, maxX = 0, maxY = 0;
    for (Point2 p : corners) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // Clamped to the image; if the box lies wholly outside, x0 > x1 or y0 > y1 and nothing is
    // drawn.
    const int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(width - 1, static_cast<int>(maxX));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(height - 1, static_cast<int>(maxY));

    const Homography toSymbol = geometry.symbolToImage.Inverse();
    // The module cell (column, row) under an image point, also outside the symbol.
    struct Cell {
        double column, row;
        bool operator==(const Cell&) const = default;
    };
    auto cellAt = [&](double x, double y) {
        const Point2 s = toSymbol.Apply({x, y});
        return Cell{std::floor(s.x), std::floor(s.y)};
    };
    // Any cell outside the matrix counts as off, that is, ground.
    auto isOn = [&](Cell c) {
        return c.column >= 0 && c.column < modules.columns && c.row >= 0 && c.row < modules.rows &&
               modules.At(static_cast<int>(c.row), static_cast<int>(c.column));
    };
    const int n = o.supersample;
    // Weight of one sample; n = 4 gives 1/16.
    const float share = 1.0f / static_cast<float>(n * n);
    // One more than the pixel count, because the pixel corners run from x0 to x1 + 1.
    const int span = x1 - x0 + 2;
    // below holds the cells of the corner line y, and above those of y + 1. Swapping them after
    // each row maps every corner point once instead of four times.
    std::vector<Cell> below(static_cast<size_t>(span)), above(static_cast<size_t>(span));
    for (int i = 0; i < span; ++i)
        below[i] = cellAt(x0 + i, y0);
    for (int y = y0; y <= y1; ++y) {
        for (int i = 0; i < span; ++i)
            above[i] = cellAt(x0 + i, y + 1);
        for (int x = x0; x <= x1; ++x) {
            const int i = x - x0;
            // A pixel whose four corners share one cell lies wholly inside it:
            // the image of a square under the map is convex.
            if (below[i] == below[i + 1] && below[i] == above[i] && below[i] == above[i + 1]) {
                image.At(x, y) = isOn(below[i]) ? ink : ground;
                continue;
            }
            // Straddling pixels take n x n samples at sub-pixel centres. With n = 4 and an edge
            // through the middle, 8 of 16 samples are on, giving 255 + (0 - 255) * 0.5 = 127.5 for
            // dark on light.
            int on = 0;
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k)
                    on += isOn(cellAt(x + (k + 0.5) / n, y + (j + 0.5) / n)) ? 1 : 0;
            image.At(x, y) = ground + (ink - ground) * static_cast<float>(on) * share;
        }
        std::swap(below, above);
    }
    return image;
}

RenderedSymbol RenderSymbol(const ModuleMatrix& modules, const RenderOptions& options)
{
    // RenderGrey fills the geometry and returns the unpacked grey image. Blur and noise then
    // change that image in place, with noise after blur so its spread is not smoothed away.
    RenderedSymbol result;
    GreyImage image = RenderGrey(modules, options, result);
    GaussianBlur(image, options.blurSigma);
    AddGaussianNoise(image, options.noiseSigma, options.noiseSeed);
    result.pixels = PackPixels(image, options.bitsPerPixel, options.rowOrder);
    return result;
}

}  // namespace dmtest
