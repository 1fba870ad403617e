// The reader properties of one read, named and defaulted like the desktop
// program's properties, plus the region of interest in engine coordinates.
// dmread, the desktop program's Read command and its batch run all set up a
// CcDMCode through Apply.
#pragma once

#include <optional>

#include "DMTypes.h"

class CcDMCode;

namespace dorvane {

struct ReaderSettings {
    int edgeThreshold = 20;      // SetContrast
    int moduleSize = 6;          // SetMinModuleSize, 2 to 100
    int timeout = 1000;          // milliseconds, 0 = no limit
    int straightness = 0;        // SetStraight when > 0
    int rows = 0;                // 0 to 144; rows and columns 0 = size found automatically
    int columns = 0;
    int gap = 0;                 // SetMaxGap when > 0
    int adaptive = 50;           // SetEdgeAdapt, 0 to 100
    bool zoom = false;           // enlarge the image once before reading
    bool noEcc = false;          // read without error correction
    bool mirror = false;         // mirror the image horizontally
    bool noFallback = false;     // with --try-harder: no second sampling of located symbols
    std::optional<CRect> roi;    // left, top, right, bottom; absent = whole image
    int effort = 0;              // SetEffort; callers pass it to Apply
    bool strict = false;         // SetStrict

    // Starts `code` afresh (Initialise(1)) and sets these properties, strict
    // reads and the effort level on it (the explicit argument wins; callers
    // pass `effort` where they have no reason to differ). The image-side
    // properties (zoom, mirror, region) are the caller's to apply to the image.
    void Apply(CcDMCode& code, int effort = 0) const;
};

}  // namespace dorvane
