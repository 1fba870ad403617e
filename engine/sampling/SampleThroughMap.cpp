#include <cmath>

#include "GridFit.h"

namespace dm::sampling {

double ReadBilinear(const CDib& image, double x, double y)
{
    // Pixel (i, j) covers [i, i + 1) x [j, j + 1), so its level sits at its centre.
    const double fx = x - 0.5, fy = y - 0.5;
    if (!(fx > -1e6 && fx < 1e6 && fy > -1e6 && fy < 1e6))
        return -1.0;
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    const double wx = fx - ix, wy = fy - iy;
    // Four pixels inside the region of an 8-bit view are read from their two
    // rows in place; any others through ReadPixel, which knows the region's
    // edge and the other depths.
    const CRect roi = image.GetRoi();
    const bool inside = ix >= roi.left && ix + 1 < roi.right && iy >= roi.top && iy + 1 < roi.bottom;
    const std::uint8_t* lower = inside ? image.GreyRow(iy) : nullptr;
    const std::uint8_t* upper = lower ? image.GreyRow(iy + 1) : nullptr;
    int p[4];
    if (upper) {
        p[0] = lower[ix], p[1] = lower[ix + 1], p[2] = upper[ix], p[3] = upper[ix + 1];
    } else {
        p[0] = image.ReadPixel(ix, iy), p[1] = image.ReadPixel(ix + 1, iy);
        p[2] = image.ReadPixel(ix, iy + 1), p[3] = image.ReadPixel(ix + 1, iy + 1);
    }
    const double w[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
    // At the edge of the region, the pixels inside stand in for those outside.
    double sum = 0.0, weight = 0.0;
    for (int k = 0; k < 4; ++k) {
        if (p[k] < 0)
            continue;
        sum += w[k] * p[k];
        weight += w[k];
    }
    if (weight > 0.0)
        return sum / weight;
    for (int k = 0; k < 4; ++k)
        if (p[k] >= 0)
            return p[k];
    return -1.0;
}

// Visits the data modules in the order of the regular sampling pass
// (finder, timing and alignment rows and columns left out), so that the
// grids come out as the mapping matrix.
void SampleThroughMap(const CDib& image, const ProjectiveMap& map, const SymbolLayout& layout,
                      const std::vector<double>& columnCentres, const std::vector<double>& rowCentres, double pitch,
                      ModuleSamples& samples)
{
    const int rows = layout.Rows;
    const int cols = layout.Columns;
    if (rows < 3 || cols < 3 || static_cast<int>(rowCentres.size()) < rows ||
        static_cast<int>(columnCentres.size()) < cols || layout.RegionRows < 1 || layout.RegionColumns < 1)
        return;
    const int mapRows = layout.MappingRows();
    const int mapCols = layout.MappingColumns();
    // Small modules leave room for their centre only; larger ones are read
    // at four more points around it, so that one stray pixel does not decide.
    const double spread = pitch >= 3.0 ? 0.15 : 0.0;
    int y = 0;
    for (int m = 1; m <= rows - 2 && y < mapRows; ++m) {
        if (!layout.IsDataRow(m))
            continue;
        int x = 0;
        for (int j = 1; j <= cols - 2 && x < mapCols; ++j) {
            if (!layout.IsDataColumn(j))
                continue;
            const double u = columnCentres[j], v = rowCentres[m];
            int s[5];
            int count = 0;
            const double du[5] = {0, -spread, spread, -spread, spread};
            const double dv[5] = {0, -spread, spread, spread, -spread};
            for (int k = 0; k < (spread > 0 ? 5 : 1); ++k) {
                const PointD p = map.Apply(u + du[k], v + dv[k]);
                const double g = ReadBilinear(image, p.x, p.y);
                // Outside the region counts as white, as a pixel read there does.
                s[count++] = g < 0 ? 255 : static_cast<int>(std::floor(g + 0.5));
            }
            for (int a = 1; a < count; ++a)
                for (int b = a; b > 0 && s[b] < s[b - 1]; --b) {
                    const int t = s[b];
                    s[b] = s[b - 1];
                    s[b - 1] = t;
                }
            samples.Min.SetAt(x, y, static_cast<unsigned char>(s[0]));
            samples.Median.SetAt(x, y, static_cast<unsigned char>(s[count / 2]));
            samples.Max.SetAt(x, y, static_cast<unsigned char>(s[count - 1]));
            ++x;
        }
        ++y;
    }
}

}  // namespace dm::sampling
