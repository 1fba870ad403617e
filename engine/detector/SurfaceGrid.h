// A grid that follows a bent symbol's surface. The centres a warped fit
// measured along its outer timing sides (SymbolFit::warped) hold one spacing
// per axis for the whole symbol; on a symbol of several data regions seen
// bent and at an angle, the rows and columns drift from those by more than
// a third of a module towards the far side. Every region's own timing row
// and timing column (the alignment lines inside the symbol) show the
// spacing where they run: the centres are measured along each of them, and
// every module's centre is interpolated between the lines around it.
#pragma once

#include <vector>

#include "PreparedImage.h"
#include "SizeCatalogue.h"
#include "SymbolFit.h"

namespace dorvane::detector {

// Grey level at every module centre of the warped fit (row-major), the
// centres fitted to the alignment lines. False, with nothing sampled, when
// the symbol has one region or no inner alignment line could be measured:
// then the fit's own centres (SampleWarped) are all there is.
bool SampleSurface(const PreparedImage& image, const SizeEntry& size, bool darkInk, const SymbolFit& fit,
                   std::vector<float>& greys);

}  // namespace dorvane::detector
