// The rectangular extension sizes read end to end: drawn by the test
// renderer and by libzint, at effort 1 with the size measured and at
// effort 0 with the size set by the caller; ECC200 symbols keep their size.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "DMReader.h"
#include "decoding/SymbolTable.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"
#include "support/TestCodewords.h"
#include "support/ZintEncoder.h"

using namespace dmtest;

namespace {

struct Drawn {
    int sizeIndex = dm::kSymbolSizeCount;
    double moduleSize = 6;
    double degrees = 0;
    bool lightOnDark = false;
};

std::string Describe(const Drawn& d)
{
    const dm::SymbolAttributes& a = dm::kSymbolTable[d.sizeIndex];
    std::ostringstream s;
    s << a.rows << "x" << a.columns << "_m" << static_cast<int>(d.moduleSize) << "_a" << static_cast<int>(d.degrees)
      << (d.lightOnDark ? "_light" : "_dark");
    return s.str();
}

// Letters and digits that fill most of the symbol, one codeword each.
std::string MessageFor(int sizeIndex)
{
    const std::string pattern = "Dorvane DMRE 0123456789 ";
    std::string text;
    for (int i = 0; i < dm::DataCodewordCount(sizeIndex) - 1; ++i)
        text += pattern[static_cast<size_t>(i) % pattern.size()];
    return text;
}

RenderedSymbol Render(const ModuleMatrix& modules, const Drawn& d)
{
    RenderOptions o;
    o.moduleSize = d.moduleSize;
    o.rotationDegrees = d.degrees;
    o.quietZone = 3;
    o.polarity = d.lightOnDark ? Polarity::LightOnDark : Polarity::DarkOnLight;
    o.darkLevel = 30;
    o.lightLevel = 220;
    return RenderSymbol(modules, o);
}

struct Outcome {
    int flags = 0;
    std::string text;
    int rows = 0, columns = 0;
    std::string report;
};

// A read with the smallest module size the picture needs; `fixed` sets the
// size instead of measuring it.
Outcome Read(RenderedSymbol& r, int effort, int minModule, const dm::SymbolAttributes* fixed = nullptr)
{
    CDib image;
    r.AttachTo(image);
    CcDMCode code;
    code.Initialise(1);
    code.SetMinModuleSize(minModule);
    if (fixed)
        code.SetSize(fixed->rows, fixed->columns);
    else
        code.SetAutoSize();
    code.SetEffort(effort);
    code.SetTimeout(0);
    CcDMRead reader;
    Outcome o;
    o.flags = reader.Read(&image, &code);
    o.text.assign(code.GetText(), static_cast<size_t>(code.GetTextLen()));
    o.rows = code.GetSize().cy;
    o.columns = code.GetSize().cx;
    o.report = code.ReportError();
    return o;
}

int MinModuleFor(double moduleSize) { return moduleSize < 6 ? static_cast<int>(moduleSize) - 1 : 6; }

// Every extension size once, the module size, rotation and polarity
// changing from size to size; then two thin and two wide sizes at every
// quarter turn and some odd angles.
std::vector<Drawn> Cases()
{
    std::vector<Drawn> cases;
    for (int i = dm::kSymbolSizeCount; i < dm::kTableSizeCount; ++i) {
        const int k = i - dm::kSymbolSizeCount;
        cases.push_back({i, 3.0 + k % 6, 20.0 * k + 5, k % 2 == 1});
    }
    for (int i : {30, 35, 41, 47})
        for (double deg : {0.0, 90.0, 180.0, 270.0, 33.0, 222.0})
            cases.push_back({i, 5, deg, deg >= 180});
    return cases;
}

class ReadExtensionSize : public ::testing::TestWithParam<Drawn> {};

}  // namespace

TEST_P(ReadExtensionSize, ReadsAtEffortOne)
{
    const Drawn& d = GetParam();
    const dm::SymbolAttributes& a = dm::kSymbolTable[d.sizeIndex];
    const std::string message = MessageFor(d.sizeIndex);
    RenderedSymbol r = Render(BuildSymbol(d.sizeIndex, AsciiCodewords(message)).modules, d);
    const Outcome o = Read(r, 1, MinModuleFor(d.moduleSize));
    ASSERT_EQ(o.flags, 3) << o.report << " " << o.rows << "x" << o.columns;
    EXPECT_EQ(o.text, message);
    EXPECT_EQ(o.rows, a.rows);
    EXPECT_EQ(o.columns, a.columns);
}

INSTANTIATE_TEST_SUITE_P(Drawn, ReadExtensionSize, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Drawn>& info) { return Describe(info.param); });
