// Effort 2's classic chain after the photo detector read nothing. Where the
// detector located nothing, the chain's reads came from its first candidate;
// a photograph that offers the chain many candidates and reads with none of
// them must not pay for them all.
#include <gtest/gtest.h>

#include <string>

#include "DMReader.h"
#include "detector/Detector.h"
#include "detector/SizeCatalogue.h"
#include "reader/ReadState.h"
#include "support/GreyImage.h"
#include "support/PhotoRenderer.h"
#include "support/PixelBuffer.h"
#include "support/SymbolBuilder.h"

namespace {

// A 52 x 52 symbol of 2x2 regions under perspective, bent 28 degrees round a
// cylinder seen 23 degrees off square-on: the detector locates nothing in it,
// and the classic finder meets it at many corners, none of which reads.
dmtest::GreyImage BentUnderPerspective()
{
    const dmtest::ModuleMatrix m =
        dmtest::BuildAsciiSymbol("Z7qk5sWVKuhZz6gx1vl3xBW3DrztIZP43vVzIONbfdSa5nqq88kmY0SLppg", 14).modules;
    dmtest::PaintOptions o;
    o.corners = dmtest::PlaceSymbol(m, {0, 0}, 3.46, 337);
    dmtest::ShrinkFarSide(o.corners, 0.25);
    o.bendDegrees = 28;
    o.viewTiltDegrees = -22.6;
    o.quietZone = 3;
    dmtest::PaintedPicture p = dmtest::PaintOnOwnCanvas(m, o, 3 * 3.46 + 6);
    dmtest::GaussianBlur(p.image, 0.5);
    dmtest::AddGaussianNoise(p.image, 2, 5);
    return std::move(p.image);
}

struct ChainRead {
    int flags = 0;
    int failedCandidates = 0;   // distinct candidates the classic chain attempted in vain
};

ChainRead ReadWithEffort(const dmtest::GreyImage& image, int effort)
{
    dmtest::PixelBuffer pixels = dmtest::PackPixels(image, 8, dmtest::RowOrder::TopDown);
    CDib dib;
    pixels.AttachTo(dib);
    dib.SetRoi({0, 0, pixels.width, pixels.height});
    CcDMCode code;
    code.SetEffort(effort);
    code.SetAutoSize();
    code.SetTimeout(0);
    dm::reader::ReadState state;
    ChainRead out;
    out.flags = state.Read(dib, code, nullptr);
    out.failedCandidates = state.RememberedFailures();
    return out;
}

}  // namespace

TEST(ChainAfterDetector, AttemptsTwoCandidatesWhereNothingWasLocated)
{
    const dmtest::GreyImage image = BentUnderPerspective();
    const dmtest::PixelBuffer pixels = dmtest::PackPixels(image, 8, dmtest::RowOrder::TopDown);
    const dorvane::detector::SizeCatalogue sizes = dorvane::detector::SizeCatalogue::FromSymbolTable(true);
    dorvane::detector::DetectorOptions options;
    options.timeLimitMs = 0;
    options.sizes = &sizes;
    dorvane::detector::DetectorWork work;
    const dorvane::detector::GreyView view{pixels.bytes.data(), pixels.width, pixels.height, pixels.stride};
    ASSERT_EQ(dorvane::detector::DetectSymbols(view, options, work).found, 0) << "the detector located it";

    // The chain on its own, without a time limit, attempts more than two.
    const ChainRead classic = ReadWithEffort(image, 1);
    EXPECT_FALSE(classic.flags & 1);
    ASSERT_GT(classic.failedCandidates, 2);

    const ChainRead photo = ReadWithEffort(image, 2);
    EXPECT_FALSE(photo.flags & 1);
    EXPECT_GE(photo.failedCandidates, 1);
    EXPECT_LE(photo.failedCandidates, 2);
}
