// A symbol whose outline is bent (on a bottle or tube, seen at an angle):
// its rows show as arcs, so the outline is no quadrilateral, the side fits
// of FitQuad cover too little of a side, and a projective frame leaves the
// timing rows' middles off by modules. Each side of the outline is fitted
// as a quadratic curve instead, the finder is the corner between two curved
// sides the outline follows along nearly all their length, and the size is
// counted out along the curved timing sides (UnevenSpacing.h).
#pragma once

#include <vector>

#include "FitQuad.h"
#include "SizeCatalogue.h"
#include "SymbolFit.h"
#include "TraceBorder.h"

namespace dorvane::detector {

// A warped, curved fit (SymbolFit::curved) of the outline whose turns FitQuad
// found (quad.turnsFound); false when no corner joins two solid curved sides
// or no size counts out along the timing sides.
bool LocateBent(const PreparedImage& image, bool darkInk, const std::vector<PixelPoint>& border,
                const BorderQuad& quad, const SizeCatalogue& sizes, double minModule, SymbolFit& fit);

}  // namespace dorvane::detector
