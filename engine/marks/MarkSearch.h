// A source of symbols for direct part marks, whose dark (or light) modules
// are separate dots, pits or squares with gaps between them: no outline runs
// around the finder, so the photo detector finds nothing. The search plans
// passes, each a region of the picture, a window and a polarity; a pass
// closes the region at that window (CloseMarks) and runs the photo detector
// on the closed copy, for the marks' polarity only.
#pragma once

#include <cstdint>
#include <vector>

#include "../detector/Detector.h"
#include "../detector/GreyView.h"
#include "../interface/CDib.h"
#include "CloseMarks.h"
#include "DotSurvey.h"

namespace dorvane::marks {

// The ground levelled for the second round of passes: the mean of a square
// of 33 pixels, about three to six modules, taken away and the rest tripled.
constexpr int kFlattenRadius = 16;
constexpr int kFlattenGain = 3;

struct MarkPass {
    CRect region;          // in the view's coordinates (y upward)
    Shaping shaping;
    bool darkMarks = true;
    // The ground-levelled round closes as an earlier pass did: that pass's
    // closed copy is kept (keepClosed) and levelled (closedFrom, its index).
    bool keepClosed = false;
    int closedFrom = -1;
    // The survey's half-size picture as it is, no copy closed: where dark
    // modules printed with too little ink stand apart by a pixel or two, the
    // mean of two by two joins them, for a quarter of a scan.
    bool halfSize = false;
};

// Where a pass's copy lies in the view: the view's point is `origin` plus
// `scale` times the copy's.
struct CopyPlace {
    int scale = 1;
    CPoint origin{0, 0};
};

class MarkSearch {
public:
    // Plans the passes for the region `roi` of the view, which must stay
    // attached until the last Next.
    void Start(const detector::GreyView& view, const CRect& roi);

    int PassCount() const { return static_cast<int>(passes.size()); }
    // The pixels of the regions of the passes run so far since Start: the
    // search's work, a pass costing about what the detector's scan of as
    // many pixels costs.
    long long PixelsSearched() const { return searched; }

    // Whether the survey saw dots of one colour (those of the other at most a
    // tenth of them) or none, as a dotted mark shows them; a printed symbol's
    // module corners stand out in both colours alike.
    bool DotsOfOneColour() const;
    // Whether it found the picture faint (DotSurvey.h).
    bool FaintGround() const { return FaintPicture(survey); }

    // Runs the next pass into `work`, the detector given `options` (its
    // region and polarity are the pass's). The symbols' coordinates are the
    // pass's copy's: `place` maps them into the view. False when no pass is
    // left.
    bool Next(const detector::DetectorOptions& options, detector::DetectorWork& work,
              detector::DetectorOutcome& outcome, CopyPlace& place);

    // The symbols of the last pass, as the detector located them, each with
    // its grid sampled on the picture itself first (SampleMarks) and the
    // closed copy's grids after it. The closed copy stays until the next
    // pass, for the refinements the driver asks of `work`.
    const std::vector<detector::LocatedSymbol>& Symbols() const { return located; }

private:
    void RunHalfSize(const detector::DetectorOptions& options, bool darkMarks, detector::DetectorWork& work,
                     detector::DetectorOutcome& outcome, CopyPlace& place);

    detector::GreyView view;
    SurveyWork survey;
    std::vector<DotCluster> clusters;
    std::vector<MarkPass> passes;
    size_t next = 0;
    long long searched = 0;
    std::vector<std::uint8_t> closed;
    std::vector<std::uint8_t> scratch;
    PreparedRegion prepared;
    std::vector<detector::LocatedSymbol> located;
    std::vector<float> greys;
    std::vector<std::vector<std::uint8_t>> kept;   // per pass, its closed copy while a later pass needs it
    size_t keptBytes = 0;
};

}  // namespace dorvane::marks
