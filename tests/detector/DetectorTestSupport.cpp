/*
 * Shared helpers for the detector tests: they count how many modules a located grid gets wrong
 * against the built matrix, take the best of a symbol's refined and alternative grids, find the
 * located symbol nearest a point, run the detector on a grey picture and draw test pictures.
 * GreyRun packs the picture into an 8-bit top-down buffer, attaches it to a view and detects once,
 * keeping buffer, view and work for later calls. FramedRandomSymbol and BusyTexture are seeded, so
 * a seed always gives the same picture.
 */
#include "DetectorTestSupport.h"

#include <cmath>
#include <random>

namespace dettest {

namespace det = dorvane::detector;

int ModuleErrors(const det::ModuleGrid& grid, const dmtest::ModuleMatrix& m)
{
    // A grid of another size counts every module wrong, so a size mismatch never passes as zero
    // errors.
    if (grid.rows != m.rows || grid.columns != m.columns)
        return m.rows * m.columns;
    int errors = 0;
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.columns; ++c)
            errors += (grid.At(r, c) != 0) != m.At(r, c) ? 1 : 0;
    return errors;
}

int PrimaryErrors(det::DetectorWork& work, const det::LocatedSymbol& symbol, const dmtest::ModuleMatrix& m)
{
    int best = ModuleErrors(symbol.grid, m);
    // The refined grid counts only when it gets fewer modules wrong.
    if (const det::LocatedSymbol* refined = det::RefinedSymbol(work, symbol))
        best = std::min(best, ModuleErrors(refined->grid, m));
    return best;
}

int BestErrors(det::DetectorWork& work, const det::LocatedSymbol& symbol, const dmtest::ModuleMatrix& m)
{
    // The primary grid and each of the alternativeCount alternatives; the fewest errors wins.
    auto fewest = [&](const det::LocatedSymbol& s) {
        int best = ModuleErrors(s.grid, m);
        for (int i = 0; i < s.alternativeCount; ++i)
            best = std::min(best, ModuleErrors(s.alternatives[static_cast<size_t>(i)].grid, m));
        return best;
    };
    int best = fewest(symbol);
    if (const det::LocatedSymbol* refined = det::RefinedSymbol(work, symbol))
        best = std::min(best, fewest(*refined));
    return best;
}

const det::LocatedSymbol* Nearest(const det::DetectorWork& work, dmtest::Point2 centre, double reach)
{
    const det::LocatedSymbol* best = nullptr;
    // Starting at reach means a symbol whose corner centre is reach or further away is never
    // picked; with none nearer, nullptr comes back.
    double bestD = reach;
    for (const det::LocatedSymbol& s : work) {
        double x = 0, y = 0;
        for (const det::PointF& c : s.corners) {
            x += 0.25 * c.x;
            y += 0.25 * c.y;
        }
        const double d = std::hypot(x - centre.x, y - centre.y);
        if (d < bestD) {
            bestD = d;
            best = &s;
        }
    }
    return best;
}

GreyRun::GreyRun(const dmtest::GreyImage& image, const det::DetectorOptions& options)
    : pixels(dmtest::PackPixels(image, 8, dmtest::RowOrder::TopDown))
{
    pixels.AttachTo(dib);
    // The whole picture: the view's default region leaves out the last row and column.
    dib.SetRoi({0, 0, pixels.width, pixels.height});
    dorvane::detector::DetectorOptions o = options;
    // A region whose right edge is not past its left, as an empty one, becomes the whole picture.
    if (o.roi.right <= o.roi.left)
        o.roi = {0, 0, pixels.width, pixels.height};
    outcome = det::DetectSymbols(dib, o, work);
}

dmtest::ModuleMatrix FramedRandomSymbol(int rows, int columns, int regionRows, int regionColumns, std::uint32_t seed)
{
    dmtest::ModuleMatrix m(rows, columns);
    std::mt19937 random(seed);
    // Each region and its frame repeat every regionRows + 2 rows and regionColumns + 2 columns:
    // bottom row and left column solid, top row alternating from ink at the left, right column
    // alternating counted from the bottom row.
    const int br = regionRows + 2, bc = regionColumns + 2;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int rr = r % br, cc = c % bc;
            bool on;
            if (rr == br - 1 || cc == 0)
                on = true;
            else if (rr == 0)
                on = cc % 2 == 0;
            else if (cc == bc - 1)
                on = (br - 1 - rr) % 2 == 0;
            else
                on = (random() & 1) != 0;
            m.Set(r, c, on);
        }
    return m;
}

dmtest::GreyImage BusyTexture(int width, int height, std::uint32_t seed)
{
    dmtest::GreyImage image(width, height, 128);
    std::mt19937 random(seed);
    // About one block per 150 pixels: 640 x 480 gives 2048 blocks of one random level, each 3 to
    // 42 pixels a side, clipped at the right and bottom edges.
    const int blocks = width * height / 150;
    for (int i = 0; i < blocks; ++i) {
        const int w = 3 + static_cast<int>(random() % 40), h = 3 + static_cast<int>(random() % 40);
        const int x0 = static_cast<int>(random() % static_cast<unsigned>(width));
        const int y0 = static_cast<int>(random() % static_cast<unsigned>(height));
        const float level = static_cast<float>(random() % 256);
        for (int y = y0; y < std::min(height, y0 + h); ++y)
            for (int x = x0; x < std::min(width, x0 + w); ++x)
                image.At(x, y) = level;
    }
    return image;
}

}  // namespace dettest
