// Allocation failures inside the sampling steps end the candidate with 131
// and leave the reader usable. This program replaces the global allocation
// operators, so that a test can make the next large allocation fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "ByteImage.h"
#include "SamplingHarness.h"
#include "interface/StatusCodes.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"
#include "support/TestCodewords.h"

namespace {

// Armed: the next allocation of at least this many bytes fails once.
std::size_t gFailAtLeast = 0;

void* Allocate(std::size_t n)
{
    if (gFailAtLeast != 0 && n >= gFailAtLeast) {
        gFailAtLeast = 0;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }


namespace {

struct Reader {
    ByteImage image{64, 64, 200};
    CcDMCode code;
    dmtest::SamplingDriver reader;
    Reader()
    {
        reader.Attach(&image.view, &code);
        const CPoint corners[4] = {{2, 60}, {2, 2}, {60, 2}, {60, 60}};
        reader.SetCorners(corners);
        reader.SetPolarity(-1);
    }
};

}  // namespace

TEST(OutOfMemory, GridsForTheSymbolSize)
{
    Reader r;
    r.code.SetSize(144, 144);
    gFailAtLeast = 132 * 132;  // one module grid
    EXPECT_EQ(r.reader.SampleAndDecode(), dm::kOutOfMemory);
    EXPECT_EQ(r.code.GetError(), dm::kOutOfMemory);
    EXPECT_EQ(gFailAtLeast, 0u) << "the failure was not reached";
}

TEST(OutOfMemory, PitchMeasurementStorage)
{
    Reader r;
    r.code.SetAutoSize();
    gFailAtLeast = 32;  // the first raster of a side
    EXPECT_EQ(r.reader.SampleAndDecode(), dm::kOutOfMemory);
    EXPECT_EQ(r.code.GetError(), dm::kOutOfMemory);
    EXPECT_EQ(gFailAtLeast, 0u);
}

TEST(OutOfMemory, AdaptiveWorkGrids)
{
    Reader r;
    C2DArray source(20, 20);
    source.Fill(90);
    r.reader.Modules().Resize(20, 20);
    gFailAtLeast = 400;
    // The driver turns the failure into 131 for the candidate.
    EXPECT_THROW(r.reader.BinariseAdaptive(source), std::bad_alloc);
}

// A failed allocation in the middle of a read costs that candidate only; the
// same reader then reads the symbol as usual.
TEST(OutOfMemory, ReaderRecovers)
{
    const dmtest::BuiltSymbol s = dmtest::BuildSymbol(4, dmtest::AsciiCodewords("AFTER"));
    dmtest::RenderOptions o;
    o.moduleSize = 8;
    dmtest::RenderedSymbol picture = dmtest::RenderSymbol(s.modules, o);
    CDib image;
    picture.AttachTo(image);
    CcDMCode code;
    code.Initialise(1);
    code.SetAutoSize();
    code.SetTimeout(0);
    dmtest::SamplingDriver reader;
    gFailAtLeast = 16 * 16;  // the module grids of the 18 x 18 symbol
    reader.Read(&image, &code);
    EXPECT_EQ(gFailAtLeast, 0u) << "the failure was not reached";
    code.Initialise(1);
    code.SetAutoSize();
    ASSERT_EQ(reader.Read(&image, &code), 3) << code.ReportError();
    EXPECT_EQ(std::string(code.GetText(), static_cast<size_t>(code.GetTextLen())), "AFTER");
}
