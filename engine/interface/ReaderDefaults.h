// The reader properties a user sets, their defaults and the ranges the
// record's setters take: written once, here. A fresh CcDMCode, the finder's
// and the sampler's settings, and the read library's table of options
// (which dmread, the Python module and the desktop program use) all take
// them from this header.
#pragma once

namespace dm {

inline constexpr int kDefaultContrast = 20;        // edge threshold, grey levels
inline constexpr int kContrastMin = 0;
inline constexpr int kContrastMax = 255;
inline constexpr int kDefaultEdgeAdapt = 50;       // percent of the first edge's strength
inline constexpr int kDefaultMinModuleSize = 6;    // pixels
inline constexpr int kMinModuleSizeMin = 2;
inline constexpr int kMinModuleSizeMax = 100;
inline constexpr int kDefaultMaxModuleSize = 100;
inline constexpr int kDefaultTimeout = 1000;       // milliseconds, 0 no limit
inline constexpr int kDefaultStraight = 25;

}  // namespace dm
