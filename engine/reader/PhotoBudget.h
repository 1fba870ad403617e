// Effort 2 after the photo detector's scan: what the part-mark search and the
// classic chain may spend on a picture the detector did not read, so that a
// picture without a symbol costs a small multiple of the scan whatever
// follows it.
//
// The classic chain gets a multiple of the processor time the detector's
// scan took (processor time: on a loaded machine a wall-clock budget loses
// reads that the same work makes on an idle one; a multiple: a slow machine or
// a sanitized build makes the same reads). Its reads after the detector on
// the rendered classes of two seeds came within three times the scan (bent
// symbols the detector located; an etched mark, which the classic chain
// alone reads, 3.6 times): four times keeps them. Those reads all followed a
// located symbol or a mark search that ran passes on faint ground (etched
// marks); none followed a symbol located only on the enlarged copy of a small
// picture. Where the detector located nothing and the mark search ran no
// pass, or ran its passes on busier ground, the chain read one rendered
// photograph of two seeds, within 0.4 times the scan: 0.8 times the scan
// there (twice that) leaves a failing photograph at perspective, or on a
// curved surface, less than twice the scan with the chain (the mark passes
// aside), where four times made it five. A count of candidates does not
// bound it better: over seeds 1 to 7 those reads came at the chain's first,
// third and fourth candidates (one through a size its counts named), and a
// failing photograph's chain attempts three to nine within the budget.
//
// The mark search's budget is counted in the pixels its passes cover, so that
// it makes the same reads on any machine and in any run (a time budget lost
// reads near its edge from run to run): a pass costs about what the
// detector's scan of as many pixels costs (the pass over the half-size
// picture counts a quarter of the region's). Where the survey saw dots of one
// colour (glare and pores add a few of the other: at most a tenth) or none:
// on faint ground (DotSurvey.h), every pass the search plans (some fifty at most,
// each over at most the region: its last passes, scratches taken out along
// sixteen directions and the ground levelled, read marks under glare and
// faint etched squares; every rendered mark read after more than four covers
// of the region lay on ground with at most 1 % of the survey's tiles busy);
// on other ground, passes covering the region eight times (the rendered marks
// the search reads where a sixth of the tiles or more are busy came within
// three covers but a high-contrast ink-jet mark within six; printed
// photographs the detector missed, with a third to half of their tiles busy,
// showed dots of one colour and ran every pass before this cap, fifty covers;
// those whose dots are sparse light ones now get no pass, MarkSearch.cpp). Where it
// saw dots of both colours alike, none: a printed symbol bent or seen at an
// angle shows the corners of its modules standing out in both colours, and
// the search read none of the rendered photographs that showed them, nor any
// mark (each of its passes costs two to three times the detector's scan:
// three covers of the region made a failing photograph cost five times the
// scan).
#pragma once

#include <algorithm>
#include <limits>

namespace dm::reader {

constexpr long long kBusyMarkSearchCover = 8;     // one colour, ground not faint
constexpr double kChainFactor = 4.0;
constexpr double kUnlocatedChainFactor = 0.8;     // nothing located, no mark passes on faint ground
// The chain's least budget: the detector's scan of a small picture takes a
// fraction of a millisecond, the chain's first candidate about that.
constexpr double kChainFloorMs = 0.5;

inline long long MarkSearchPixels(long long regionPixels, bool dotsOfOneColour, bool faint)
{
    if (!dotsOfOneColour)
        return 0;
    return faint ? std::numeric_limits<long long>::max() : kBusyMarkSearchCover * regionPixels;
}

// What the chain's budget depends on, from the detector's scan and the mark search.
struct PhotoScan {
    double milliseconds = 0;        // processor time of the detector's scans, the mark passes left out
    bool faintMarkPasses = false;   // the mark search joined dots of one colour on faint ground
    // The detector, or the mark search, located a symbol at the picture's own
    // size: one located only on the enlarged copy has modules too small for the chain.
    bool locatedAtOwnSize = false;
};

// `located`: a symbol was located at the picture's own size and not read.
inline double ChainBudgetMs(double scanMs, bool located, bool faintMarkPasses)
{
    const double factor = located || faintMarkPasses ? kChainFactor : kUnlocatedChainFactor;
    return std::max(kChainFloorMs, factor * scanMs);
}

}  // namespace dm::reader
