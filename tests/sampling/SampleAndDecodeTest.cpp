#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ByteImage.h"
#include "SamplingHarness.h"
#include "decoding/SymbolTable.h"
#include "interface/StatusCodes.h"
#include "support/SymbolBuilder.h"
#include "support/TestCodewords.h"


namespace {

// How one module is drawn.
enum class Ink { Full, CentreDot };

// An upright symbol painted module by module, so that single modules can be
// drawn differently from what a renderer would do; corners in engine
// coordinates, in the driver's roles.
struct Painted {
    ByteImage image;
    CPoint corners[4];

    // `lit(x, y)` scales the light falling on pixel (x, y) (image rows down),
    // `inkOf(row, col)` says how an on module is drawn.
    template <class Lit, class InkOf>
    Painted(const dmtest::ModuleMatrix& m, int pitch, bool darkOnLight, Lit lit, InkOf inkOf)
        : image(m.columns * pitch + 2 * kMargin, m.rows * pitch + 2 * kMargin, 0)
    {
        const int fg = darkOnLight ? 20 : 235, bg = darkOnLight ? 235 : 20;
        for (int py = 0; py < image.height; ++py)
            for (int px = 0; px < image.width; ++px) {
                const int r = (py - kMargin) / pitch, c = (px - kMargin) / pitch;
                bool on = false;
                if (py >= kMargin && px >= kMargin && r < m.rows && c < m.columns && m.At(r, c)) {
                    const int dy = (py - kMargin) % pitch - pitch / 2, dx = (px - kMargin) % pitch - pitch / 2;
                    // A dot: the 2 x 2 pixels around the module's centre.
                    on = inkOf(r, c) == Ink::Full || (dx >= -1 && dx <= 0 && dy >= -1 && dy <= 0);
                }
                image.pixels[static_cast<size_t>(py) * image.width + px] =
                    static_cast<std::uint8_t>(lit(px, py) * (on ? fg : bg));
            }
        const int left = kMargin, right = kMargin + m.columns * pitch;
        const int top = image.height - kMargin, bottom = image.height - kMargin - m.rows * pitch;
        corners[0] = {left, top};
        corners[1] = {left, bottom};
        corners[2] = {right, bottom};
        corners[3] = {right, top};
    }
    static constexpr int kMargin = 16;
};

double Even(int, int) { return 1.0; }
Ink AllFull(int, int) { return Ink::Full; }

struct Candidate {
    CcDMCode code;
    dmtest::SamplingDriver reader;
    Candidate(Painted& p, bool darkOnLight)
    {
        code.Initialise(1);
        code.SetAutoSize();
        reader.Attach(&p.image.view, &code);
        reader.SetCorners(p.corners);
        reader.SetPolarity(darkOnLight ? -1 : 1);
        reader.SetProgress(dm::kOtherEdgesFound);
    }
    std::string Text() const { return std::string(code.GetText(), static_cast<size_t>(code.GetTextLen())); }
};

const std::string kMessage = "Sampling 0123456789";

// kMessage when the symbol holds it, else a shorter one.
std::string MessageFor(int index)
{
    for (const char* m : {"Sampling 0123456789", "0123456789", "1234"})
        if (static_cast<int>(dmtest::AsciiCodewords(m).size()) <= dm::DataCodewordCount(index))
            return m;
    return "";
}

}  // namespace

// Clean symbols decode on the first attempt, with the size measured or given.
TEST(SampleAndDecode, CleanSymbolsDecodeAtOnce)
{
    struct Case {
        int index, pitch;
        bool darkOnLight, autoSize;
    };
    const Case cases[] = {
        {2, 8, true, true},   {9, 6, true, true},   {16, 6, false, true}, {24, 10, true, true},
        {29, 7, false, true}, {26, 8, true, false}, {10, 6, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size index " + std::to_string(c.index));
        const std::string message = MessageFor(c.index);
        const dmtest::BuiltSymbol s = dmtest::BuildSymbol(c.index, dmtest::AsciiCodewords(message));
        Painted p(s.modules, c.pitch, c.darkOnLight, Even, AllFull);
        Candidate d(p, c.darkOnLight);
        if (!c.autoSize)
            d.code.SetSize(dm::kSymbolTable[c.index].rows, dm::kSymbolTable[c.index].columns);
        ASSERT_EQ(d.reader.SampleAndDecode(), dm::kNoErrors);
        EXPECT_EQ(d.Text(), message);
        EXPECT_EQ(d.code.GetError(), dm::kNoErrors);
        EXPECT_EQ(d.code.GetProgress(), dm::kDataDecoded);
        EXPECT_EQ(d.reader.Attempts(), 1);
        EXPECT_EQ(d.code.GetSize().cy, dm::kSymbolTable[c.index].rows);
        EXPECT_EQ(d.code.GetSize().cx, dm::kSymbolTable[c.index].columns);
        if (c.autoSize) {
            EXPECT_NEAR(d.code.GetModuleSize().cx, c.pitch * 1000, c.pitch * 10);
            EXPECT_NEAR(d.code.GetModuleSize().cy, c.pitch * 1000, c.pitch * 10);
        }
    }
}

// Modules drawn as small dots on the right half of the symbol: only two of
// the five samples of such a module fall on the ink, so the median misses it
// and only the extreme towards the ink sees it. Dark dots need SampleMin (third attempt), light dots SampleMax
// (second attempt).
TEST(SampleAndDecode, ThinModulesNeedTheExtremeSamples)
{
    for (bool darkOnLight : {true, false}) {
        const dmtest::BuiltSymbol s = dmtest::BuildSymbol(10, dmtest::AsciiCodewords(kMessage));
        const int half = s.modules.columns / 2;
        Painted p(s.modules, 10, darkOnLight, Even,
                  [&](int r, int c) { return c > half && r > 0 && c < s.modules.columns - 1 && r < s.modules.rows - 1 ? Ink::CentreDot : Ink::Full; });
        Candidate d(p, darkOnLight);
        d.code.SetSize(36, 36);
        ASSERT_EQ(d.reader.SampleAndDecode(), dm::kNoErrors) << darkOnLight;
        EXPECT_EQ(d.Text(), kMessage);
        EXPECT_EQ(d.reader.Attempts(), darkOnLight ? 3 : 2);
    }
}

// Light falling off steeply across the symbol defeats every global threshold;
// the adaptive one on the medians reads it.
TEST(SampleAndDecode, UnevenLightNeedsTheAdaptiveThreshold)
{
    const dmtest::BuiltSymbol s = dmtest::BuildSymbol(12, dmtest::AsciiCodewords(kMessage));
    const int width = s.modules.columns * 8 + 2 * Painted::kMargin;
    Painted p(s.modules, 8, true, [&](int x, int) { return 1.0 - 0.85 * x / width; }, AllFull);
    Candidate d(p, true);
    d.code.SetSize(44, 44);
    ASSERT_EQ(d.reader.SampleAndDecode(), dm::kNoErrors);
    EXPECT_EQ(d.Text(), kMessage);
    EXPECT_EQ(d.reader.Attempts(), 4);
}

// More damaged codewords than a block corrects: all six binarisations are
// tried and the candidate fails with 132; with error correction off the
// first attempt is taken as it stands.
TEST(SampleAndDecode, DamageBeyondCorrection)
{
    const int index = 3;  // 16 x 16: 12 check codewords, corrects 6
    const dmtest::BuiltSymbol clean = dmtest::BuildSymbol(index, dmtest::AsciiCodewords("DAMAGED"));
    std::vector<std::uint8_t> stream = clean.codewords;
    dmtest::DamageBlock(stream, index, 0, 8);
    const dmtest::BuiltSymbol s = dmtest::BuildSymbolFromStream(index, stream);
    for (int correction : {1, 0}) {
        Painted p(s.modules, 8, true, Even, AllFull);
        Candidate d(p, true);
        d.code.SetErrorCorrectionFlag(correction);
        const int status = d.reader.SampleAndDecode();
        if (correction) {
            EXPECT_EQ(status, dm::kTooManyErrors);
            EXPECT_EQ(d.code.GetError(), dm::kTooManyErrors);
            EXPECT_EQ(d.reader.Attempts(), 6);
            EXPECT_EQ(d.code.GetProgress(), dm::kBytesExtracted);
        } else {
            EXPECT_EQ(status, dm::kNoErrors);
            EXPECT_EQ(d.code.GetError(), dm::kNoErrors);
            EXPECT_EQ(d.reader.Attempts(), 1);
            EXPECT_EQ(d.code.GetProgress(), dm::kDataDecoded);
        }
    }
}

// A side one pixel shorter than seven of the smallest modules is no symbol;
// the status is answered, not stored.
TEST(SampleAndDecode, QuadrilateralTooSmall)
{
    for (int side : {41, 42}) {
        ByteImage image(100, 100, 200);
        CcDMCode code;
        dmtest::SamplingDriver reader;
        code.SetSize(10, 10);
        reader.Attach(&image.view, &code);
        const CPoint corners[4] = {{10, 60}, {10, 10}, {10 + side, 10}, {10 + side, 60}};
        reader.SetCorners(corners);
        reader.SetPolarity(-1);
        const int status = reader.SampleAndDecode();
        if (side == 41)
            EXPECT_EQ(status, dm::kScanError);
        else
            EXPECT_EQ(status, 0) << "passes the check, then finds no contrast";
        EXPECT_EQ(code.GetError(), 0);
    }
}

// The working fields follow the matched table row.
TEST(SampleAndDecode, WorkingStorageFollowsTheSize)
{
    struct Case {
        int rows, cols, regionRows, regionCols, mapRows, mapCols, codewords, data;
    };
    const Case cases[] = {
        {12, 26, 10, 24, 10, 24, 30, 16},
        {144, 144, 22, 22, 132, 132, 2178, 1558},
        {10, 10, 8, 8, 8, 8, 8, 3},  // shrinking keeps the storage, not the old sizes
    };
    ByteImage image(20, 20, 200);
    CcDMCode code;
    dmtest::SamplingDriver reader;
    reader.Attach(&image.view, &code);
    for (const Case& c : cases) {
        code.SetSize(c.rows, c.cols);
        // A blank quadrilateral: matched and set up, then no contrast.
        const CPoint corners[4] = {{0, 900}, {0, 0}, {900, 0}, {900, 900}};
        reader.SetCorners(corners);
        reader.SetPolarity(-1);
        EXPECT_EQ(reader.SampleAndDecode(), 0);
        EXPECT_EQ(reader.RegionRows(), c.regionRows);
        EXPECT_EQ(reader.RegionCols(), c.regionCols);
        EXPECT_EQ(reader.MapRows(), c.mapRows);
        EXPECT_EQ(reader.MapCols(), c.mapCols);
        EXPECT_EQ(reader.CodewordBufSize(), c.codewords);
        EXPECT_EQ(reader.DataCodewords(), c.data);
        EXPECT_EQ(code.GetProgress(), dm::kValidSizeFound);
    }
}

// A finder and timing frame of 20 rows by 24 columns, which is no ECC200
// size: the nearest size, 20 x 20, is four columns off.
TEST(SampleAndDecode, SizeOutsideEveryToleranceFails)
{
    dmtest::ModuleMatrix m(20, 24);
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.columns; ++c)
            m.Set(r, c, c == 0 || r == m.rows - 1 || (r == 0 && c % 2 == 0) || (c == m.columns - 1 && r % 2 == 1));
    Painted p(m, 8, true, Even, AllFull);
    Candidate d(p, true);
    EXPECT_EQ(d.reader.SampleAndDecode(), dm::kInvalidModuleCount);
    EXPECT_EQ(d.code.GetError(), dm::kInvalidModuleCount);
    EXPECT_EQ(d.code.GetSize().cx, 24);
    EXPECT_EQ(d.code.GetSize().cy, 20);
    EXPECT_EQ(d.code.GetProgress(), dm::kPitchFound);
}

TEST(SampleAndDecode, TimeLimitPassedBeforeThePitch)
{
    const dmtest::BuiltSymbol s = dmtest::BuildSymbol(2, dmtest::AsciiCodewords("T"));
    Painted p(s.modules, 8, true, Even, AllFull);
    Candidate d(p, true);
    d.reader.SetDeadline(1);
    EXPECT_EQ(d.reader.SampleAndDecode(), dm::kTimedOut);
    EXPECT_EQ(d.code.GetError(), dm::kTimedOut);
}

namespace {

// What a candidate leaves in the record.
struct Outcome {
    int status, error, errorCount, progress, attempts;
    CSize moduleSize, size;
    bool operator==(const Outcome& o) const
    {
        return status == o.status && error == o.error && errorCount == o.errorCount && progress == o.progress &&
               attempts == o.attempts && moduleSize.cx == o.moduleSize.cx && moduleSize.cy == o.moduleSize.cy &&
               size.cx == o.size.cx && size.cy == o.size.cy;
    }
};

Outcome RunCandidate(Candidate& d)
{
    const int status = d.reader.SampleAndDecode();
    return {status, d.code.GetError(), d.code.GetErrorCount(), d.code.GetProgress(), d.reader.Attempts(),
            d.code.GetModuleSize(), d.code.GetSize()};
}

// Overwrites what a candidate may write, so that a replay must restore it.
void Scribble(Candidate& d)
{
    d.reader.SetError(dm::ReadStatus::RoiTooSmall);
    d.reader.SetErrorCount(55);
    d.reader.SetModuleSize({1, 1});
}

}  // namespace

// A failed candidate met again in the same read is answered from memory and
// leaves the record exactly as running it again would; what it did not write
// the first time it does not write again.
TEST(SampleAndDecode, FailedCandidateMetAgain)
{
    const int index = 3;
    std::vector<std::uint8_t> stream = dmtest::BuildSymbol(index, dmtest::AsciiCodewords("AGAIN")).codewords;
    dmtest::DamageBlock(stream, index, 0, 8);
    const dmtest::BuiltSymbol damaged = dmtest::BuildSymbolFromStream(index, stream);
    dmtest::ModuleMatrix noTiming(20, 20);
    for (int r = 0; r < 20; ++r)
        noTiming.Set(r, 0, true);

    struct Case {
        const char* what;
        const dmtest::ModuleMatrix* modules;
        bool autoSize;
        int status;
    };
    const Case cases[] = {
        {"too many errors", &damaged.modules, true, dm::kTooManyErrors},
        {"no pitch", &noTiming, true, dm::kModuleSizeError},
        {"no contrast at a fixed size", &noTiming, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Painted p(*c.modules, 8, true, Even, AllFull);
        Candidate fresh(p, true), again(p, true);
        if (!c.autoSize) {
            fresh.code.SetSize(18, 18);
            again.code.SetSize(18, 18);
        }
        Scribble(fresh);
        const Outcome first = RunCandidate(fresh);
        EXPECT_EQ(first.status, c.status);

        RunCandidate(again);
        ASSERT_EQ(again.reader.RememberedFailures(), 1);
        Scribble(again);
        const Outcome replayed = RunCandidate(again);
        EXPECT_EQ(again.reader.RememberedFailures(), 1) << "the candidate ran again";
        EXPECT_TRUE(replayed == first) << replayed.status << " " << replayed.error << " " << replayed.errorCount;
    }
}

TEST(SampleAndDecode, OnlyTheSameCandidateIsReplayed)
{
    const dmtest::BuiltSymbol s = dmtest::BuildSymbol(3, dmtest::AsciiCodewords("X"));
    Painted p(s.modules, 8, true, Even, AllFull);
    Candidate d(p, false);  // the wrong polarity fails
    EXPECT_NE(d.reader.SampleAndDecode(), dm::kNoErrors);
    ASSERT_EQ(d.reader.RememberedFailures(), 1);
    d.reader.SetPolarity(-1);
    EXPECT_EQ(d.reader.SampleAndDecode(), dm::kNoErrors);
    EXPECT_EQ(d.Text(), "X");

    // A new read forgets the failures of the last one.
    CDib blank;
    EXPECT_EQ(d.reader.Read(&blank, &d.code), 16);
    EXPECT_EQ(d.reader.RememberedFailures(), 0);
}
