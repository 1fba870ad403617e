// Runs the finder's steps on a test picture, the way the read driver does,
// and reports what a read would leave in the record.
#pragma once

#include <algorithm>
#include <vector>

#include "DMReader.h"
#include "location/SymbolFinder.h"
#include "reader/Record.h"

namespace dmtest {

using dm::location::Candidate;
using dm::location::FinderSettings;
using dm::location::FinderStep;
using dm::location::FittedSide;
using dm::location::SymbolFinder;

// Every candidate the finder yields over the whole view, in order, and the
// furthest progress it reached (at least "no edges found").
struct FinderRun {
    std::vector<Candidate> Candidates;
    int Progress = 145;
    FinderStep End = FinderStep::Exhausted;
};

inline FinderRun RunFinder(SymbolFinder& finder, const CDib& view, const FinderSettings& settings = {})
{
    FinderRun run;
    const CPoint start[4] = {};
    if (finder.Start(view, settings, dm::TimeLimit(), start) != dm::ReadStatus::Ok)
        return run;
    for (;;) {
        Candidate c;
        const FinderStep step = finder.Next(c);
        run.Progress = std::max(run.Progress, finder.Progress());
        if (step == FinderStep::Candidate)
            run.Candidates.push_back(c);
        else if (step != FinderStep::TraceEnded) {
            run.End = step;
            return run;
        }
    }
}

}  // namespace dmtest
