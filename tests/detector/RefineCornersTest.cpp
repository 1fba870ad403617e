// Corner refinement: started about half a module off, the corners come
// back onto the drawn symbol, on the frames judged on every module (a small
// symbol), on thinned ink (a mid-size one) and on thinned ink and ground (a
// large one of several regions).
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "detector/PreparedImage.h"
#include "detector/SymbolFit.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"

using namespace dmtest;
namespace det = dorvane::detector;

TEST(RefineCorners, BringsOffsetCornersBackOntoTheSymbol)
{
    const struct {
        const char* name;
        int rows, sizeIndex;
        double module, degrees;
    } cases[] = {
        {"10 x 10, every module", 10, 0, 8, 12},
        {"24 x 24, thinned ink", 24, 7, 6, 30},
        {"64 x 64, thinned ink and ground", 64, 15, 6, 17},
    };
    const det::SizeCatalogue sizes = det::SizeCatalogue::FromSymbolTable(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BuiltSymbol s = BuildAsciiSymbol("1234", c.sizeIndex);
        RenderOptions o;
        o.moduleSize = c.module;
        o.rotationDegrees = c.degrees;
        o.width = 640;
        o.height = 640;
        o.blurSigma = 0.7;
        o.noiseSigma = 3;
        RenderedSymbol r = RenderSymbol(s.modules, o);
        CDib dib;
        r.AttachTo(dib);
        det::PreparedImage image;
        ASSERT_TRUE(det::PrepareImage(dib, {0, 0, o.width, o.height}, image));
        const int slot = sizes.Find(c.rows, c.rows);
        ASSERT_GE(slot, 0);
        const det::SizeEntry& e = sizes[slot];

        // Corners in frame order: solid column's far end, vertex, solid row's
        // far end, then the corner between the timing sides.
        std::array<det::PointF, 4> truth{};
        const det::PointF centre = {(r.corners[0].x + r.corners[2].x) / 2, (r.corners[0].y + r.corners[2].y) / 2};
        for (int k = 0; k < 4; ++k)
            truth[k] = {r.corners[k].x, r.corners[k].y};
        // Each corner starts pushed outward or inward and sideways by a third
        // of a module (0.47 module off); the contrast's optimum lies within
        // about a quarter module of the drawn corner under this blur.
        std::array<det::PointF, 4> corners = truth;
        for (int k = 0; k < 4; ++k) {
            const det::PointF out = truth[k] - centre;
            const double len = det::Length(out);
            const det::PointF radial = (1.0 / len) * out, side = {-radial.y, radial.x};
            const double sign = k % 2 ? -1 : 1;
            corners[k] = truth[k] + (c.module / 3) * (sign * radial + side);
        }
        det::RefineCorners(image, {0, 0, e.rows, e.columns}, e, true, c.module, corners);
        for (int k = 0; k < 4; ++k)
            EXPECT_LT(det::Length(corners[k] - truth[k]), 0.3 * c.module) << "corner " << k;
    }
}
