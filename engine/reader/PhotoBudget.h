// Effort 2 after the photo detector's scan: what the part-mark search and the
// classic chain may spend on a picture the detector did not read. Each gets a
// multiple of the processor time the detector's own scan took (processor
// time: on a loaded machine a wall-clock budget loses reads that the same
// work makes on an idle one; a multiple: a slow machine or a sanitized build
// makes the same reads), so that a picture without a symbol costs a small
// multiple of the scan whatever follows it.
//
// The multiples come from where the reads came from on the rendered photo
// and part-mark classes: the chain's reads took at most 3 times the scan but
// one (5.5 times); the mark search's, three in four within 4 times, but the
// last passes (scratches taken out along sixteen directions, the ground
// levelled) read marks under glare and faint etched squares at up to 48
// times. The survey tells dots from blocks: a dotted mark shows its dots in
// one colour (glare and pores add a few of the other: at most a tenth); a
// printed symbol seen at an angle or bent shows the corners of its modules
// standing out in both (62 of the 86 such pictures that nothing read; none of
// the 182 marks the search read), and there the search gets a short look.
#pragma once

#include <algorithm>

namespace dm::reader {

constexpr double kMarkSearchFactor = 48.0;       // dots of one colour, or none
constexpr double kBlocksMarkSearchFactor = 2.0;  // dots of both colours
constexpr double kChainFactor = 4.0;
// The least budget: the detector's scan of a small picture takes a fraction
// of a millisecond, the first candidate of either search about that.
constexpr double kAfterScanFloorMs = 0.5;

inline double MarkSearchBudgetMs(double scanMs, bool dotsOfOneColour)
{
    return std::max(kAfterScanFloorMs, (dotsOfOneColour ? kMarkSearchFactor : kBlocksMarkSearchFactor) * scanMs);
}

inline double ChainBudgetMs(double scanMs)
{
    return std::max(kAfterScanFloorMs, kChainFactor * scanMs);
}

}  // namespace dm::reader
