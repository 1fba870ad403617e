// The finder on rendered symbols: among the candidates it yields one must
// have the symbol's true corners, in their roles, and its polarity.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FinderHarness.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"
#include "support/TestCodewords.h"

using namespace dmtest;

namespace {

struct Located {
    RenderedSymbol symbol;
    CDib view;
    SymbolFinder finder;
    std::vector<Candidate> log;
    int progress = 0;
};

// Largest distance of the candidate's corners from the true ones, in pixels.
double CornerError(const Candidate& c, const std::array<Point2, 4>& truth)
{
    double worst = 0;
    for (int i = 0; i < 4; ++i)
        worst = std::max(worst, std::hypot(c.Corners[i].x - truth[static_cast<std::size_t>(i)].x,
                                           c.Corners[i].y - truth[static_cast<std::size_t>(i)].y));
    return worst;
}

void Locate(Located& l, const ModuleMatrix& modules, const RenderOptions& options, bool mirrorView = false)
{
    l.symbol = RenderSymbol(modules, options);
    l.symbol.AttachTo(l.view);
    l.view.SetMirror(mirrorView, false);
    FinderRun run = RunFinder(l.finder, l.view);
    l.log = std::move(run.Candidates);
    l.progress = run.Progress;
}

// The best match among the candidates; -1 when none has the true corners.
int MatchingCandidate(const Located& l, const std::array<Point2, 4>& truth, double tolerance, double* error = nullptr)
{
    int best = -1;
    double bestError = 1e9;
    for (std::size_t i = 0; i < l.log.size(); ++i) {
        const double e = CornerError(l.log[i], truth);
        if (e < bestError) {
            bestError = e;
            best = static_cast<int>(i);
        }
    }
    if (error)
        *error = bestError;
    return bestError <= tolerance ? best : -1;
}

ModuleMatrix Sixteen()
{
    return BuildSymbol(3, AsciiCodewords("Dorvane 012345")).modules;
}

}  // namespace

TEST(SymbolLocation, EveryRotationAndPolarity)
{
    const ModuleMatrix modules = Sixteen();
    for (int degrees = 0; degrees < 360; degrees += 15) {
        for (Polarity polarity : {Polarity::DarkOnLight, Polarity::LightOnDark}) {
            const bool dark = polarity == Polarity::DarkOnLight;
            SCOPED_TRACE(std::to_string(degrees) + " degrees, " + (dark ? "dark" : "light"));
            RenderOptions o;
            o.moduleSize = 8;
            o.rotationDegrees = degrees;
            o.polarity = polarity;
            o.width = 240;
            o.height = 240;
            Located l;
            Locate(l, modules, o);
            EXPECT_GE(l.progress, 148);
            double error = 0;
            const int match = MatchingCandidate(l, l.symbol.corners, 2.0, &error);
            ASSERT_GE(match, 0) << "closest candidate off by " << error << " of " << l.log.size();
            EXPECT_EQ(l.log[static_cast<std::size_t>(match)].Polarity, dark ? -1 : 1);
        }
    }
}

// Sizes, module sizes, depths, a mirrored picture read through a mirrored
// view, and a soft, noisy rendering.
TEST(SymbolLocation, VariedRenderings)
{
    struct Case {
        const char* name;
        int sizeIndex;
        double moduleSize;
        double degrees;
        int bitsPerPixel;
        bool mirror;
        double blur;
        double noise;
    };
    const Case cases[] = {
        {"10x10, 6 px", 0, 6, 0, 8, false, 0, 0},
        {"10x10, 6 px, 50 degrees", 0, 6, 50, 8, false, 0, 0},
        {"32x32 with four regions", 9, 6, 20, 8, false, 0, 0},
        {"12x26 rectangle", 27, 6, 105, 8, false, 0, 0},
        {"1 bit", 3, 7, 33, 1, false, 0, 0},
        {"24 bits", 3, 7, 200, 24, false, 0, 0},
        {"mirrored", 3, 8, 70, 8, true, 0, 0},
        {"blurred and noisy", 3, 8, 10, 8, false, 1.0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BuiltSymbol built = BuildSymbol(c.sizeIndex, AsciiCodewords("42"));
        RenderOptions o;
        o.moduleSize = c.moduleSize;
        o.rotationDegrees = c.degrees;
        o.bitsPerPixel = c.bitsPerPixel;
        o.mirror = c.mirror;
        o.blurSigma = c.blur;
        o.noiseSigma = c.noise;
        o.width = 300;
        o.height = 300;
        Located l;
        Locate(l, built.modules, o, c.mirror);
        std::array<Point2, 4> truth = l.symbol.corners;
        if (c.mirror)  // the view turns picture column X into 300 - X
            for (Point2& p : truth)
                p.x = 300 - p.x;
        double error = 0;
        const int match = MatchingCandidate(l, truth, 2.0, &error);
        ASSERT_GE(match, 0) << "closest candidate off by " << error << " of " << l.log.size();
        EXPECT_EQ(l.log[static_cast<std::size_t>(match)].Polarity, -1);
    }
}

// Whichever side of the first edge the symbol lies on and at whichever end
// the vertex is, the turn from corner 0 over the vertex to corner 2 keeps one
// sense.
TEST(SymbolLocation, CandidatesTurnOneWay)
{
    for (int degrees : {0, 30, 135, 260}) {
        RenderOptions o;
        o.polarity = Polarity::LightOnDark;
        o.rotationDegrees = degrees;
        o.width = 240;
        o.height = 240;
        Located l;
        Locate(l, Sixteen(), o);
        ASSERT_FALSE(l.log.empty());
        for (const Candidate& c : l.log) {
            const long long turn =
                static_cast<long long>(c.Corners[0].x - c.Corners[1].x) * (c.Corners[2].y - c.Corners[1].y) -
                static_cast<long long>(c.Corners[0].y - c.Corners[1].y) * (c.Corners[2].x - c.Corners[1].x);
            EXPECT_LE(turn, 0) << degrees;
        }
    }
}
