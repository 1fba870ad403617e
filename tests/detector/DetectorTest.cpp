#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "detector/Detector.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"

using namespace dmtest;
namespace det = dorvane::detector;

namespace {

int ModuleErrors(const det::ModuleGrid& grid, const ModuleMatrix& m)
{
    if (grid.rows != m.rows || grid.columns != m.columns)
        return m.rows * m.columns;
    int errors = 0;
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.columns; ++c)
            errors += (grid.At(r, c) != 0) != m.At(r, c) ? 1 : 0;
    return errors;
}

}  // namespace

TEST(Detector, FindsAnUprightSymbol)
{
    const BuiltSymbol s = BuildAsciiSymbol("Hello detector", 4);
    RenderOptions o;
    o.moduleSize = 6;
    o.quietZone = 3;
    RenderedSymbol r = RenderSymbol(s.modules, o);
    CDib dib;
    r.AttachTo(dib);
    det::DetectorWork work;
    det::DetectorOptions options;
    const det::DetectorOutcome out = det::DetectSymbols(dib, options, work);
    ASSERT_EQ(out.found, 1) << out.candidates;
    EXPECT_EQ(ModuleErrors(work[0].grid, s.modules), 0) << ToText(s.modules);
}
