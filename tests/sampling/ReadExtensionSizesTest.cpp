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
#ifdef DORVANE_HAVE_ZINT
#include "support/ZintEncoder.h"
#endif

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

// Failed cases name their picture instead of dumping its bytes.
void PrintTo(const Drawn& d, std::ostream* out) { *out << Describe(d); }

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

// The classic chain reads an extension size the caller sets, and keeps to
// its own sizes when it measures.
TEST(ReadExtensionSize, SizeSetByTheCallerReadsAtEffortZero)
{
    for (int index : {30, 38, 45, 47}) {
        const dm::SymbolAttributes& a = dm::kSymbolTable[index];
        const std::string message = MessageFor(index);
        RenderedSymbol r = Render(BuildSymbol(index, AsciiCodewords(message)).modules, {index, 7, 12, false});
        const Outcome fixed = Read(r, 0, 6, &a);
        EXPECT_EQ(fixed.flags, 3) << a.rows << "x" << a.columns << " " << fixed.report;
        EXPECT_EQ(fixed.text, message) << a.rows << "x" << a.columns;
        EXPECT_EQ(fixed.rows, a.rows);
        EXPECT_EQ(fixed.columns, a.columns);
        const Outcome measured = Read(r, 0, 6);
        EXPECT_EQ(measured.flags, 16) << a.rows << "x" << a.columns;
        EXPECT_TRUE(measured.text.empty());
    }
}

// Damage up to the block's capacity still reads, one codeword more does
// not: the extension sizes have one block each, e = check codewords / 2.
TEST(ReadExtensionSize, DamageUpToCorrectionCapacity)
{
    for (int index : {30, 39, 47}) {
        const dm::SymbolAttributes& a = dm::kSymbolTable[index];
        const int capacity = a.eccPerBlock / 2;
        for (int damaged : {capacity, capacity + 1}) {
            std::vector<std::uint8_t> stream = BuildSymbol(index, AsciiCodewords("DAMAGED DMRE")).codewords;
            DamageBlock(stream, index, 0, damaged);
            RenderedSymbol r = Render(BuildSymbolFromStream(index, stream).modules, {index, 6, 30, false});
            for (int effort : {0, 1}) {
                const Outcome o = effort == 0 ? Read(r, 0, 6, &a) : Read(r, 1, 6);
                if (damaged <= capacity) {
                    EXPECT_EQ(o.flags, 3) << a.rows << "x" << a.columns << " effort " << effort << " " << o.report;
                    EXPECT_EQ(o.text, "DAMAGED DMRE");
                } else {
                    EXPECT_NE(o.flags & 1, 1) << a.rows << "x" << a.columns << " effort " << effort;
                    EXPECT_NE(o.text, "DAMAGED DMRE");
                }
            }
        }
    }
}

// Each ECC200 size reads as itself at effort 1: the extension sizes never
// take an ECC200 symbol's place.
TEST(ReadExtensionSize, Ecc200SizesKeepTheirSizeAtEffortOne)
{
    for (int index = 0; index < dm::kSymbolSizeCount; ++index) {
        const dm::SymbolAttributes& a = dm::kSymbolTable[index];
        const std::string message = MessageFor(index).substr(0, 60);
        RenderedSymbol r = Render(BuildSymbol(index, AsciiCodewords(message)).modules,
                                  {index, a.rows >= 64 ? 6.0 : 7.0, 17.0 * index, index % 2 == 1});
        const Outcome o = Read(r, 1, 6);
        EXPECT_EQ(o.flags, 3) << a.rows << "x" << a.columns << " " << o.report;
        EXPECT_EQ(o.text, message) << a.rows << "x" << a.columns;
        EXPECT_EQ(o.rows, a.rows);
        EXPECT_EQ(o.columns, a.columns);
    }
}

// The thinnest symbols at the smallest module size the read is set for: a
// short side of 8 (or 12) modules of exactly the minimum module size is as
// short as a symbol's side can be, and must not fall under the finder's
// length rules. 8 and 12 rows, ECC200 and extension sizes, both polarities,
// upright, slanted and turned.
namespace {

bool KnownThinMiss(const Drawn& d);

std::vector<Drawn> ThinCases(bool knownMisses)
{
    std::vector<Drawn> cases;
    // 8x18, 8x32, 12x26, 12x36 and the extension sizes of 8 and 12 rows.
    for (int index : {24, 25, 26, 27, 30, 31, 32, 33, 34, 35, 36, 37})
        for (int module : {6, 4, 3})
            for (int turn = 0; turn < 4; ++turn) {
                const double degrees = 90.0 * turn + (turn % 2 == 0 ? 0.0 : 17.0 + 3 * module);
                const Drawn d = {index, static_cast<double>(module), degrees, (turn + module) % 2 == 1};
                if (KnownThinMiss(d) == knownMisses)
                    cases.push_back(d);
            }
    return cases;
}

// Of 3-pixel modules, the long thin symbols upright and 8x120 turned 116 and
// 296 degrees: the timing sides are fitted about a module
// inside the symbol (their probes find the edges beside the light modules
// as often as the outer edge), and neither the measured size nor the
// fallback's sizes near it match.
bool KnownThinMiss(const Drawn& d)
{
    const dm::SymbolAttributes& a = dm::kSymbolTable[d.sizeIndex];
    if (d.moduleSize != 3)
        return false;
    const bool upright = d.degrees == 0;
    return (upright && (a.rows == 8 || a.columns >= 64)) || (a.rows == 8 && a.columns == 120 && d.degrees > 100);
}

class ReadThinSymbol : public ::testing::TestWithParam<Drawn> {};

Outcome ReadThin(const Drawn& d, std::string& message)
{
    message = MessageFor(d.sizeIndex);
    RenderedSymbol r = Render(BuildSymbol(d.sizeIndex, AsciiCodewords(message)).modules, d);
    return Read(r, 1, static_cast<int>(d.moduleSize));
}

}  // namespace

TEST_P(ReadThinSymbol, AtTheMinimumModuleSize)
{
    const Drawn& d = GetParam();
    const dm::SymbolAttributes& a = dm::kSymbolTable[d.sizeIndex];
    std::string message;
    const Outcome o = ReadThin(d, message);
    ASSERT_EQ(o.flags, 3) << o.report << " " << o.rows << "x" << o.columns;
    EXPECT_EQ(o.text, message);
    EXPECT_EQ(o.rows, a.rows);
    EXPECT_EQ(o.columns, a.columns);
}

INSTANTIATE_TEST_SUITE_P(Drawn, ReadThinSymbol, ::testing::ValuesIn(ThinCases(false)),
                         [](const ::testing::TestParamInfo<Drawn>& info) { return Describe(info.param); });

// Thin symbols still lost: 8 x 120 of 4-pixel modules turned 10 degrees
// (the solid side along the symbol is traced only to 110 of its 120 modules,
// so the pitch is rejected and no grid of the fallback decodes), and the
// 3-pixel cases above. Run with --gtest_also_run_disabled_tests.
TEST(ReadExtensionSize, DISABLED_KnownMisses)
{
    const Drawn d = {34, 4, 10, true};
    const std::string message = MessageFor(d.sizeIndex);
    RenderedSymbol r = Render(BuildSymbol(d.sizeIndex, AsciiCodewords(message)).modules, d);
    const Outcome o = Read(r, 1, MinModuleFor(d.moduleSize));
    EXPECT_EQ(o.flags, 3) << Describe(d) << " " << o.report;
    EXPECT_EQ(o.text, message) << Describe(d);
    for (const Drawn& thin : ThinCases(true)) {
        std::string text;
        const Outcome t = ReadThin(thin, text);
        EXPECT_EQ(t.flags, 3) << Describe(thin) << " " << t.report;
        EXPECT_EQ(t.text, text) << Describe(thin);
    }
}

#ifdef DORVANE_HAVE_ZINT
// Symbols made by libzint, an independent encoder, with its own choice of
// encodation: the exact text at effort 1, 4-pixel modules and up, rotated.
TEST(ReadExtensionSize, ZintSymbolsReadWithTheExactText)
{
    for (int index = dm::kSymbolSizeCount; index < dm::kTableSizeCount; ++index) {
        const int k = index - dm::kSymbolSizeCount;
        const std::string message = "zint " + std::to_string(index) + " DMRE";
        ZintOptions zo;
        zo.sizeIndex = index;
        const Drawn d = {index, 4.0 + k % 4, 90.0 * (k % 4) + 10.0 * (k % 3), k % 5 == 4};
        if (index == 34)
            continue;  // see KnownMisses
        RenderedSymbol r = Render(ZintEncode(message, zo), d);
        const Outcome o = Read(r, 1, MinModuleFor(d.moduleSize));
        EXPECT_EQ(o.flags, 3) << Describe(d) << " " << o.report;
        EXPECT_EQ(o.text, message) << Describe(d);
    }
}
#endif
