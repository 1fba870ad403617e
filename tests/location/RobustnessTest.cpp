// Reads of odd inputs end with a clear status: no crash, no read outside a
// buffer (the sanitizer build checks), no endless search.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "DMReader.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"
#include "support/TestCodewords.h"

namespace {

// Builds a repeatable noise picture from a linear congruential sequence: one step per byte,
// keeping the top eight bits of the 32-bit state, so the same seed always gives the same bytes.
std::vector<unsigned char> Noise(std::size_t count, std::uint32_t seed)
{
    std::vector<unsigned char> v(count);
    for (unsigned char& b : v) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(seed >> 24);
    }
    return v;
}

// The three values a read leaves: the flags Read returns, then the code's error and progress as
// they stand afterwards.
struct Outcome {
    int flags;
    int error;
    int progress;
};

// Uses a fresh code and reader on each call, so nothing carries over from one case to the next.
Outcome ReadWith(CDib& view, int timeout = 0, int minModule = 6)
{
    CcDMCode code;
    code.SetAutoSize();
    code.SetTimeout(timeout);
    code.SetMinModuleSize(minModule);
    CcDMRead reader;
    const int flags = reader.Read(&view, &code);
    return {flags, code.GetError(), code.GetProgress()};
}

}  // namespace

TEST(Robustness, DegenerateViews)
{
    unsigned char one = 128;
    std::vector<unsigned char> grey(300 * 300, 128);
    // A width of -2 marks a view that is never attached; every other row is passed to Attach as
    // written.
    struct Case { const char* name; void* bits; int width, height, pitch, depth; int error; };
    const Case cases[] = {
        {"never attached", nullptr, -2, 0, 0, 0, 136},
        {"null buffer of size 0", nullptr, 0, 0, 0, 8, 136},
        {"0 x 0", &one, 0, 0, 0, 8, 136},
        {"1 x 1", &one, 1, 1, 1, 8, 136},
        {"unreadable depth", grey.data(), 150, 150, 300, 16, 0},
        {"flat grey", grey.data(), 300, 300, 300, 8, 0},
    };
    for (const Case& c : cases) {
        CDib view;
        if (c.width != -2)
            view.Attach(c.bits, c.width, c.height, c.pitch, c.depth);
        const Outcome o = ReadWith(view);
        // Every case must end with flags 16 and progress 145; only the error differs: 136 for the
        // empty and one-pixel views, 0 for the two 300-byte-pitch views.
        EXPECT_EQ(o.flags, 16) << c.name;
        EXPECT_EQ(o.error, c.error) << c.name;
        EXPECT_EQ(o.progress, 145) << c.name;
    }
}

TEST(Robustness, InvertedRegion)
{
    std::vector<unsigned char> pixels = Noise(200 * 200, 3);
    CDib view;
    view.Attach(pixels.data(), 200, 200, 200, 8);
    // Left 150 lies beyond right 20, yet SetRoi returns 0, so the inverted region must be caught
    // by the read itself, as error 136.
    ASSERT_EQ(view.SetRoi(CRect{150, 150, 20, 20}), 0);
    const Outcome o = ReadWith(view);
    EXPECT_EQ(o.flags, 16);
    EXPECT_EQ(o.error, 136);
}

// Noise and extreme minimum module sizes run the whole search; symbols cut by
// the picture's borders send probes and traces off the region.
TEST(Robustness, NoiseAndCutSymbols)
{
    // The seed equals the minimum module, so each of the three sizes reads different noise.
    for (int minModule : {2, 6, 100}) {
        std::vector<unsigned char> pixels = Noise(320 * 240, static_cast<std::uint32_t>(minModule));
        CDib view;
        view.Attach(pixels.data(), 320, 240, 320, 8);
        const Outcome o = ReadWith(view, 0, minModule);
        EXPECT_EQ(o.flags, 16) << minModule;
        // 138 is the error the time-limit test below expects; with timeout 0 the search must end
        // without it.
        EXPECT_NE(o.error, 138) << minModule;
    }
    const dmtest::ModuleMatrix modules = dmtest::BuildSymbol(3, dmtest::AsciiCodewords("edge")).modules;
    // Centres at 0 and 200 on a 200-pixel picture put the turned symbol across a corner or border.
    for (double cx : {0.0, 60.0, 200.0}) {
        for (double cy : {0.0, 100.0, 200.0}) {
            dmtest::RenderOptions options;
            options.width = 200;
            options.height = 200;
            options.rotationDegrees = 25;
            options.centre = dmtest::Point2{cx, cy};
            dmtest::RenderedSymbol symbol = dmtest::RenderSymbol(modules, options);
            CDib view;
            symbol.AttachTo(view);
            const int flags = ReadWith(view).flags;
            // A result of 3 is accepted as well as 16; only the end of the read is checked, not
            // whether it decodes.
            EXPECT_TRUE(flags == 16 || flags == 3) << cx << "," << cy << ": " << flags;
        }
    }
}

// A large picture of noise keeps the search busy until the time limit.
TEST(Robustness, LargeNoiseEndsAtTheTimeLimit)
{
    // 4000 x 4000 bytes, far more than the 100 timeout allows to search.
    std::vector<unsigned char> pixels = Noise(4000 * 4000, 7);
    CDib view;
    view.Attach(pixels.data(), 4000, 4000, 4000, 8);
    CcDMCode code;
    code.SetAutoSize();
    code.SetTimeout(100);
    CcDMRead reader;
    EXPECT_EQ(reader.Read(&view, &code), 16);
    EXPECT_EQ(code.GetError(), 138);
    EXPECT_GT(code.GetExecTime(), 0.1);
}
