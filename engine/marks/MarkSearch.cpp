#include "MarkSearch.h"

#include <algorithm>

#include "CloseMarks.h"

namespace dorvane::marks {

void MarkSearch::Start(const detector::GreyView& v, const CRect& roi)
{
    view = v;
    passes.clear();
    next = 0;
    SurveyDots(view, roi, survey, clusters);
    // The windows that join dots of the size the survey saw, likeliest
    // first; then the others, since small dots may lie far apart: the gaps
    // grow with the dots' pitch, which the survey does not measure.
    static constexpr CloseWindow kWindows[3][6] = {
        {{1, 1}, {1, 0}, {2, 1}, {2, 2}, {3, 2}, {4, 3}},
        {{2, 1}, {1, 1}, {2, 2}, {3, 2}, {1, 0}, {4, 3}},
        {{2, 2}, {3, 2}, {4, 3}, {2, 1}, {1, 1}, {1, 0}},
    };
    for (const DotCluster& c : clusters)
        for (const CloseWindow& window : kWindows[std::clamp(c.radius, 1, 3) - 1])
            if (window.axial > 0)
                passes.push_back({c.region, window, c.darkMarks, false});
    // Small dots far apart: grown to about the pitch.
    for (const DotCluster& c : clusters)
        for (const CloseWindow& window : {CloseWindow{1, 1}, CloseWindow{1, 0}, CloseWindow{2, 1}})
            passes.push_back({c.region, window, c.darkMarks, true});
}

bool MarkSearch::Next(const detector::DetectorOptions& options, detector::DetectorWork& work,
                      detector::DetectorOutcome& outcome, CPoint& origin)
{
    while (next < passes.size()) {
        const MarkPass& pass = passes[next++];
        if (!CloseRegion(view, pass.region, pass.window, pass.darkMarks, pass.growOnly, closed, scratch))
            continue;
        const int w = pass.region.right - pass.region.left, h = pass.region.bottom - pass.region.top;
        detector::DetectorOptions o = options;
        o.roi = {0, 0, 0, 0};
        o.darkOnLight = pass.darkMarks;
        o.lightOnDark = !pass.darkMarks;
        outcome = detector::DetectSymbols(detector::GreyView{closed.data(), w, h, w}, o, work);
        origin = {pass.region.left, pass.region.top};
        return true;
    }
    return false;
}

}  // namespace dorvane::marks
