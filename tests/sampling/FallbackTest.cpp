// The resampling fallback (effort 1): what it reads that the classic chain
// does not, that it changes nothing when it fails, and that it never makes
// up a message.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CDib.h"
#include "CcDMCode.h"
#include "CcDMRead.h"
#include "FallbackSafety.h"
#include "HardSymbols.h"
#include "decoding/CorrectionMargin.h"
#include "decoding/SymbolTable.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"
#include "support/TestCodewords.h"

namespace {

struct Outcome {
    int flags = 0;
    std::string text;
    int error = 0;
    int progress = 0;
    int errorCount = 0;
    CSize size{0, 0};
    CSize moduleSize{0, 0};
    CPoint corners[4] = {};
};

Outcome ReadWithEffort(dmtest::PixelBuffer& pixels, int effort, int minModule, int correction = 1)
{
    CDib dib;
    pixels.AttachTo(dib);
    CcDMCode code;
    code.Initialise(1);
    code.SetMinModuleSize(minModule);
    code.SetAutoSize();
    code.SetErrorCorrectionFlag(correction);
    code.SetTimeout(0);
    code.SetEffort(effort);
    CcDMRead reader;
    Outcome o;
    o.flags = reader.Read(&dib, &code);
    o.text.assign(code.GetText(), static_cast<size_t>(code.GetTextLen()));
    o.error = code.GetError();
    o.progress = code.GetProgress();
    o.errorCount = code.GetErrorCount();
    o.size = code.GetSize();
    o.moduleSize = code.GetModuleSize();
    code.GetCorners(o.corners);
    return o;
}

TEST(CorrectionMarginTest, DigitsFallWithEveryCorrectedCodeword)
{
    // 10x10: one block of 3 data and 5 check codewords. 12x12: 5 and 7.
    // 52x52 (index 14): two blocks of 102 data and 42 check codewords.
    const double digit256 = std::log10(256.0);
    struct Case {
        int index;
        int changedInBlock0;
        int changedInBlock1;
        double digits;
    } cases[] = {
        {0, 0, 0, 5 * digit256},
        {0, 1, 0, 5 * digit256 - std::log10(1 + 8 * 255.0)},
        {1, 2, 0, 7 * digit256 - std::log10(1 + 12 * 255.0 + 66 * 255.0 * 255.0)},
        {14, 1, 1, 2 * (42 * digit256 - std::log10(1 + 144 * 255.0))},
    };
    for (const Case& c : cases) {
        const int n = dm::CodewordBufferSize(dm::kSymbolTable[c.index]);
        std::vector<unsigned char> raw(static_cast<size_t>(n), 7), corrected(raw);
        const int blocks = dm::kSymbolTable[c.index].blocks;
        // Codeword i of block b sits at b + i x blocks.
        for (int i = 0; i < c.changedInBlock0; ++i)
            corrected[static_cast<size_t>(i * blocks)] ^= 0x5A;
        for (int i = 0; i < c.changedInBlock1; ++i)
            corrected[static_cast<size_t>(1 + i * blocks)] ^= 0x5A;
        EXPECT_NEAR(dm::decoding::CorrectionMarginDigits(c.index, raw.data(), corrected.data()), c.digits, 1e-9)
            << "size index " << c.index;
    }
}

// Hard pictures that the classic chain locates but cannot sample: tilted
// in perspective, heavily blurred, faint, and with modules of under three
// pixels. The fallback must read each one exactly.
TEST(FallbackReadTest, ReadsWhatTheChainMisses)
{
    const std::uint32_t seeds[] = {3, 12, 18, 20, 24, 26, 39, 41, 48, 57};
    for (std::uint32_t seed : seeds) {
        dmtest::HardSymbol hard = dmtest::MakeHardSymbol(seed);
        SCOPED_TRACE(std::string(dmtest::HardKindName(hard.kind)) + " seed " + std::to_string(seed));
        const Outcome chain = ReadWithEffort(hard.picture.pixels, 0, hard.minModuleSize);
        EXPECT_EQ(chain.flags & 1, 0);
        EXPECT_GE(chain.progress, 148);  // located
        const Outcome fallback = ReadWithEffort(hard.picture.pixels, 1, hard.minModuleSize);
        EXPECT_EQ(fallback.flags & 1, 1);
        EXPECT_EQ(fallback.text, hard.text);
        EXPECT_EQ(fallback.error, 130);
        EXPECT_EQ(fallback.progress, 154);
    }
}

// Over a run of hard pictures of every kind the fallback gives no text but
// the symbol's, and where the chain reads, the same text.
TEST(FallbackReadTest, HardPicturesGiveNoOtherText)
{
    for (std::uint32_t seed = 100; seed < 136; ++seed) {
        dmtest::HardSymbol hard = dmtest::MakeHardSymbol(seed);
        SCOPED_TRACE(std::string(dmtest::HardKindName(hard.kind)) + " seed " + std::to_string(seed));
        const Outcome chain = ReadWithEffort(hard.picture.pixels, 0, hard.minModuleSize);
        const Outcome fallback = ReadWithEffort(hard.picture.pixels, 1, hard.minModuleSize);
        if (chain.flags & 1) {
            EXPECT_EQ(fallback.text, chain.text);
        }
        if (fallback.flags & 1) {
            EXPECT_EQ(fallback.text, hard.text);
        }
    }
}

// A failed fallback leaves every result as the chain left it, and with
// correction switched off the fallback does not run at all.
TEST(FallbackReadTest, FailureChangesNoResult)
{
    struct Case {
        const char* name;
        int extraErrors;   // beyond what block 0 can correct
        int correction;
    } cases[] = {{"too many errors", 2, 1}, {"far too many errors", 6, 1}, {"correction off", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dmtest::BuiltSymbol symbol = dmtest::BuildAsciiSymbol("FALLBACK42", 3);  // 16x16
        const dm::SymbolAttributes& a = dm::kSymbolTable[symbol.sizeIndex];
        std::vector<std::uint8_t> stream = symbol.codewords;
        if (c.extraErrors)
            dmtest::DamageBlock(stream, symbol.sizeIndex, 0, a.eccPerBlock / 2 + c.extraErrors, 3);
        symbol = dmtest::BuildSymbolFromStream(symbol.sizeIndex, stream);
        dmtest::RenderOptions o;
        o.moduleSize = 6;
        o.rotationDegrees = 17;
        dmtest::RenderedSymbol picture = dmtest::RenderSymbol(symbol.modules, o);
        const Outcome chain = ReadWithEffort(picture.pixels, 0, 6, c.correction);
        const Outcome fallback = ReadWithEffort(picture.pixels, 1, 6, c.correction);
        EXPECT_EQ(fallback.flags, chain.flags);
        EXPECT_EQ(fallback.text, chain.text);
        EXPECT_EQ(fallback.error, chain.error);
        EXPECT_EQ(fallback.progress, chain.progress);
        EXPECT_EQ(fallback.errorCount, chain.errorCount);
        EXPECT_EQ(fallback.size.cx, chain.size.cx);
        EXPECT_EQ(fallback.size.cy, chain.size.cy);
        EXPECT_EQ(fallback.moduleSize.cx, chain.moduleSize.cx);
        EXPECT_EQ(fallback.moduleSize.cy, chain.moduleSize.cy);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(fallback.corners[k].x, chain.corners[k].x);
            EXPECT_EQ(fallback.corners[k].y, chain.corners[k].y);
        }
        if (c.extraErrors) {
            EXPECT_EQ(chain.flags & 1, 0) << "the damage should defeat the chain";
        }
    }
}

// Noise, textures, symbols of random codewords and symbols beyond repair:
// whatever the fallback reads must be the symbol's own message. A separate
// program (fallback_safety) runs the same pictures by the thousand.
TEST(FallbackSafetyTest, NoInventedMessages)
{
    const dmtest::SafetyTally tally = dmtest::RunSafetyBatch(0, 200);
    EXPECT_EQ(tally.images, 200);
    // The traps must reach the fallback: most of them hold a finder.
    EXPECT_GE(tally.located, 60);
    EXPECT_EQ(tally.fallbackWrong, 0);
    for (const std::string& wrong : tally.wrongCases)
        ADD_FAILURE() << wrong;
}

}  // namespace
