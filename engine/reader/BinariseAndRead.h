// The one binarise-and-read loop, shared by the classic attempt and the
// fallback: median first, as it shrugs off a stray sample in either
// direction; then the extremes, for modules that print too thin or too
// bold; then the same three with local thresholds, for uneven light.
#pragma once

#include "../decoding/ReadCodewords.h"
#include "ReadState.h"

namespace dm::reader {

template <class Judge>
BinarisationRun ReadState::BinariseAndRead(int polarity, const SymbolShape& symbol, Judge&& judge)
{
    const C2DArray* const sources[3] = {&samples.Median, &samples.Max, &samples.Min};
    const std::span<unsigned char> words(codewords.data(), static_cast<size_t>(symbol.Codewords));
    BinarisationRun run;
    for (int attempt = 0; attempt < 6; ++attempt) {
        const C2DArray& source = *sources[attempt % 3];
        const bool binarised = attempt < 3 ? sampling::BinariseGlobal(source, polarity, modules)
                                           : sampling::BinariseAdaptive(source, polarity, adaptiveWork, modules);
        if (!binarised)
            break;
        ++run.Attempts;
        run.LastRead = decoding::ReadCodewords(modules, symbol.Layout.Rows, symbol.Layout.Columns, words);
        const Verdict verdict = judge(run.LastRead);
        if (verdict == Verdict::Accept) {
            run.Accepted = true;
            break;
        }
        if (verdict == Verdict::Stop)
            break;
        if (limit.Expired()) {
            run.TimedOut = true;
            break;
        }
    }
    return run;
}

}  // namespace dm::reader
