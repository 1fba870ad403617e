// Symbols made by the reference builder and drawn by the renderer are read
// through the public interface, and every result the record reports is
// checked against what was drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DMReader.h"
#include "decoding/SymbolTable.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"
#include "support/TestCodewords.h"
#include "support/TestName.h"

using namespace dmtest;

namespace {

struct ReadCase {
    int sizeIndex = 7;
    double moduleSize = 8;
    double degrees = 0;
    int quietZone = 2;
    bool lightOnDark = false;
    bool mirror = false;
    int bitsPerPixel = 8;
    RowOrder rowOrder = RowOrder::TopDown;
    double blur = 0, noise = 0;
};

std::string Describe(const ReadCase& c)
{
    const dm::SymbolAttributes& a = dm::kSymbolTable[c.sizeIndex];
    std::ostringstream s;
    s << a.rows << "x" << a.columns << "_m" << c.moduleSize << "_a" << c.degrees << "_q" << c.quietZone
      << (c.lightOnDark ? "_light" : "_dark") << (c.mirror ? "_mirror" : "") << "_" << c.bitsPerPixel << "bpp"
      << (c.rowOrder == RowOrder::BottomUp ? "_bottomup" : "") << (c.blur > 0 ? "_blur" : "");
    return dmtest::TestName(s.str());
}

// A message that fills most of the symbol: letters and punctuation, one
// codeword each.
std::string MessageFor(int sizeIndex)
{
    const std::string pattern = "DORVANE reads Data Matrix; ";
    const int length = std::min(dm::DataCodewordCount(sizeIndex) - 1, 400);
    std::string text;
    for (int i = 0; i < length; ++i)
        text += pattern[static_cast<size_t>(i) % pattern.size()];
    return text;
}

double Angle(Point2 from, Point2 to)
{
    double a = std::atan2(to.y - from.y, to.x - from.x);
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

double AngleDifference(double a, double b)
{
    double d = std::fabs(a - b);
    return d > std::numbers::pi ? 2 * std::numbers::pi - d : d;
}

// The case list: all 30 sizes (module sizes 6 to 12, the rotation stepping by
// 15 degrees), every 15 degrees and some odd angles on one size, both
// polarities, every depth in both row orders, wider quiet zones, a mirrored
// symbol and a blurred, noisy one.
std::vector<ReadCase> Cases()
{
    std::vector<ReadCase> cases;
    for (int i = 0; i < dm::kSymbolSizeCount; ++i) {
        ReadCase c;
        c.sizeIndex = i;
        // The largest sizes at the smallest module keep the pictures small.
        c.moduleSize = dm::kSymbolTable[i].rows >= 64 ? 6 : 6 + i % 7;
        c.degrees = 15.0 * i;
        c.lightOnDark = i % 3 == 2;
        cases.push_back(c);
    }
    for (int deg = 0; deg < 360; deg += 15) {
        ReadCase c;
        c.sizeIndex = 7;
        c.degrees = deg;
        c.lightOnDark = deg % 45 == 0;
        cases.push_back(c);
    }
    for (double deg : {7.0, 33.3, 101.0, 257.5, 344.9}) {
        ReadCase c;
        c.sizeIndex = 10;
        c.moduleSize = 7;
        c.degrees = deg;
        cases.push_back(c);
    }
    for (int bpp : {1, 8, 24, 32})
        for (RowOrder order : {RowOrder::TopDown, RowOrder::BottomUp}) {
            ReadCase c;
            c.sizeIndex = 5;
            c.bitsPerPixel = bpp;
            c.rowOrder = order;
            c.degrees = 20;
            c.lightOnDark = order == RowOrder::BottomUp;
            cases.push_back(c);
        }
    for (double m : {6.0, 9.5, 12.0})
        for (int quiet : {2, 3, 6}) {
            ReadCase c;
            c.sizeIndex = 26;
            c.moduleSize = m;
            c.quietZone = quiet;
            c.degrees = 190;
            cases.push_back(c);
        }
    for (bool light : {false, true}) {
        ReadCase c;
        c.sizeIndex = 9;
        c.mirror = true;
        c.degrees = 60;
        c.lightOnDark = light;
        cases.push_back(c);
    }
    ReadCase blurred;
    blurred.sizeIndex = 12;
    blurred.moduleSize = 9;
    blurred.degrees = 123;
    blurred.blur = 0.8;
    blurred.noise = 6;
    cases.push_back(blurred);
    return cases;
}

class ReadEndToEnd : public ::testing::TestWithParam<ReadCase> {};

}  // namespace

TEST_P(ReadEndToEnd, ReadsWhatWasDrawn)
{
    const ReadCase& c = GetParam();
    const dm::SymbolAttributes& a = dm::kSymbolTable[c.sizeIndex];
    const std::string message = MessageFor(c.sizeIndex);
    const BuiltSymbol symbol = BuildSymbol(c.sizeIndex, AsciiCodewords(message));
    RenderOptions o;
    o.moduleSize = c.moduleSize;
    o.rotationDegrees = c.degrees;
    o.quietZone = c.quietZone;
    o.polarity = c.lightOnDark ? Polarity::LightOnDark : Polarity::DarkOnLight;
    o.mirror = c.mirror;
    o.bitsPerPixel = c.bitsPerPixel;
    o.rowOrder = c.rowOrder;
    o.blurSigma = c.blur;
    o.noiseSigma = c.noise;
    o.darkLevel = 30;
    o.lightLevel = 220;
    // Large pictures: fewer samples per pixel keep the suite fast.
    o.supersample = a.rows * c.moduleSize > 400 ? 2 : 4;
    RenderedSymbol r = RenderSymbol(symbol.modules, o);

    CDib image;
    r.AttachTo(image);
    std::array<Point2, 4> truth = r.corners;
    if (c.mirror) {
        // Read through the mirror: the view's x runs the other way.
        image.SetMirror(true, false);
        for (Point2& p : truth)
            p.x = r.pixels.width - p.x;
    }
    CcDMCode code;
    code.Initialise(1);
    code.SetAutoSize();
    code.SetTimeout(0);
    CcDMRead reader;
    const int flags = reader.Read(&image, &code);

    ASSERT_EQ(flags, 3) << code.ReportError();
    EXPECT_EQ(code.ReportError(), "No errors [Data decoded]");
    EXPECT_EQ(std::string(code.GetText(), static_cast<size_t>(code.GetTextLen())), message);
    EXPECT_EQ(code.GetSize().cy, a.rows);
    EXPECT_EQ(code.GetSize().cx, a.columns);

    CPoint corners[4];
    code.GetCorners(corners);
    for (int k = 0; k < 4; ++k)
        EXPECT_LE(std::hypot(corners[k].x - truth[k].x, corners[k].y - truth[k].y), 2.0)
            << "corner " << k << " at (" << corners[k].x << ", " << corners[k].y << "), truly (" << truth[k].x
            << ", " << truth[k].y << ")";

    // Two pixels at either end of the arm bound the angle's error.
    const double arm = std::hypot(truth[2].x - truth[1].x, truth[2].y - truth[1].y);
    EXPECT_LE(AngleDifference(code.GetAngle(), Angle(truth[1], truth[2])), std::atan(4.0 / arm));

    const CSize pitch = code.GetModuleSize();
    EXPECT_NEAR(pitch.cx, r.modulePitch * 1000, r.modulePitch * 50);
    EXPECT_NEAR(pitch.cy, r.modulePitch * 1000, r.modulePitch * 50);
}

INSTANTIATE_TEST_SUITE_P(Symbols, ReadEndToEnd, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return Describe(info.param); });

namespace {

// The 16 x 16 symbol drawn from a codeword stream of our own.
RenderedSymbol Draw(const std::vector<std::uint8_t>& stream, int sizeIndex)
{
    RenderOptions o;
    o.moduleSize = 8;
    o.rotationDegrees = 10;
    return RenderSymbol(BuildSymbolFromStream(sizeIndex, stream).modules, o);
}

int Read(RenderedSymbol& r, CcDMCode& code, CcDMRead& reader)
{
    CDib image;
    r.AttachTo(image);
    return reader.Read(&image, &code);
}

// One symbol of a structured-append set of `total` with file identification
// 1000 x id1 + id2.
RenderedSymbol SetMember(int position, int total, int id1, int id2, const std::string& part)
{
    std::vector<std::uint8_t> data = {233, static_cast<std::uint8_t>(((position - 1) << 4) | (17 - total)),
                                      static_cast<std::uint8_t>(id1), static_cast<std::uint8_t>(id2)};
    for (std::uint8_t cw : AsciiCodewords(part))
        data.push_back(cw);
    RenderOptions o;
    o.moduleSize = 7;
    o.rotationDegrees = 5;
    return RenderSymbol(BuildSymbol(4, data).modules, o);
}

}  // namespace

// More damaged codewords than the block corrects: error correction refuses
// the symbol; without it the symbol is read as it stands.
TEST(ReadFailures, DamageBeyondCorrection)
{
    const int index = 4;  // 18 x 18: one block, 14 check codewords, corrects 7
    std::vector<std::uint8_t> stream = BuildSymbol(index, AsciiCodewords("BEYOND REPAIR")).codewords;
    DamageBlock(stream, index, 0, 9);
    RenderedSymbol r = Draw(stream, index);
    for (int correction : {1, 0}) {
        CcDMCode code;
        code.Initialise(1);
        code.SetAutoSize();
        code.SetErrorCorrectionFlag(correction);
        CcDMRead reader;
        const int flags = Read(r, code, reader);
        if (correction) {
            EXPECT_EQ(flags, 16);
            EXPECT_EQ(code.GetError(), 132) << code.ReportError();
        } else {
            EXPECT_EQ(flags, 3) << code.ReportError();
            EXPECT_EQ(code.GetError(), 130);
            EXPECT_EQ(code.GetSize().cx, 18);
        }
    }
}

TEST(ReadFailures, CorrectableDamageIsCountedAndRead)
{
    const int index = 4;
    std::vector<std::uint8_t> stream = BuildSymbol(index, AsciiCodewords("REPAIRED")).codewords;
    DamageBlock(stream, index, 0, 7);
    RenderedSymbol r = Draw(stream, index);
    CcDMCode code;
    code.Initialise(1);
    code.SetAutoSize();
    CcDMRead reader;
    ASSERT_EQ(Read(r, code, reader), 3) << code.ReportError();
    EXPECT_EQ(std::string(code.GetText(), static_cast<size_t>(code.GetTextLen())), "REPAIRED");
    EXPECT_EQ(code.GetErrorCount(), 7);
}

// A set of three read in the order 2, 1, 3 with one record, then symbol 2
// again: accepted, accepted, complete, then a duplicate.
TEST(ReadStructuredAppend, SetReadOverSeveralCalls)
{
    RenderedSymbol parts[3] = {SetMember(1, 3, 1, 1, "ONE"), SetMember(2, 3, 1, 1, "TWO"),
                               SetMember(3, 3, 1, 1, "THREE")};
    CcDMCode code;
    code.Initialise(1);
    code.SetAutoSize();
    CcDMRead reader;
    struct Step {
        int part, flags, error;
    };
    const Step steps[] = {{2, 5, 130}, {1, 5, 130}, {3, 7, 130}, {2, 3, 143}};
    for (const Step& s : steps) {
        EXPECT_EQ(Read(parts[s.part - 1], code, reader), s.flags) << "symbol " << s.part;
        EXPECT_EQ(code.GetError(), s.error) << "symbol " << s.part;
    }
    int position = 0, total = 0;
    EXPECT_EQ(code.GetSAInfo(&position, &total), 3);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(code.GetCodeFileID(), 1001);
}

TEST(ReadStructuredAppend, ForeignFileIdIsRefused)
{
    RenderedSymbol first = SetMember(1, 3, 1, 1, "ONE");
    RenderedSymbol foreign = SetMember(2, 3, 1, 2, "OTHER");
    CcDMCode code;
    code.Initialise(1);
    code.SetAutoSize();
    CcDMRead reader;
    EXPECT_EQ(Read(first, code, reader), 5);
    EXPECT_EQ(Read(foreign, code, reader), 1);
    EXPECT_EQ(code.GetError(), 141);
    EXPECT_EQ(code.GetCodeFileID(), 1001);
}

// Two readers on two threads at once read what one reader reads alone: the
// engine keeps no state outside its objects.
TEST(ReadThreads, TwoReadersAtOnce)
{
    struct Picture {
        RenderedSymbol rendered;
        std::string text;
    };
    std::vector<Picture> pictures;
    const int sizes[] = {2, 9, 15, 27};
    for (int i = 0; i < 4; ++i) {
        RenderOptions o;
        o.moduleSize = 6 + i;
        o.rotationDegrees = 40.0 * i;
        o.polarity = i % 2 ? Polarity::LightOnDark : Polarity::DarkOnLight;
        const std::string text = MessageFor(sizes[i]);
        pictures.push_back({RenderSymbol(BuildSymbol(sizes[i], AsciiCodewords(text)).modules, o), text});
    }
    // Each thread reads every picture several times, starting at a different one.
    int good[2] = {0, 0};
    auto readAll = [&pictures](int start, int& count) {
        CcDMRead reader;
        for (int round = 0; round < 12; ++round) {
            Picture& p = pictures[static_cast<size_t>(start + round) % pictures.size()];
            CDib image;
            p.rendered.AttachTo(image);
            CcDMCode code;
            code.Initialise(1);
            code.SetAutoSize();
            code.SetTimeout(0);
            if (reader.Read(&image, &code) == 3 &&
                std::string(code.GetText(), static_cast<size_t>(code.GetTextLen())) == p.text)
                ++count;
        }
    };
    std::thread other(readAll, 1, std::ref(good[1]));
    readAll(0, good[0]);
    other.join();
    EXPECT_EQ(good[0], 12);
    EXPECT_EQ(good[1], 12);
}
