// Reading the modules of a located symbol: grey levels at module centres
// through one map per data region, then a threshold per region.
#pragma once

#include <array>
#include <vector>

#include "Detector.h"
#include "SymbolFit.h"

namespace dorvane::detector {

// One map per data region of a symbol (6 x 6 regions at most).
struct RegionMaps {
    static constexpr int kMaxRegions = 36;
    int count = 0;
    std::array<ModuleRect, kMaxRegions> parts;
    std::array<std::array<PointF, 4>, kMaxRegions> corners;
};

// The regions of a symbol mapped through the one symbol-wide frame.
void SplitFrame(const SizeEntry& size, const std::array<PointF, 4>& corners, RegionMaps& maps);

// Grey level at every module centre, row-major.
void SampleGreys(const PreparedImage& image, const SizeEntry& size, const RegionMaps& maps, std::vector<float>& greys);

// Grey level at every module centre of a warped fit (SymbolFit::warped): the
// centres the timing sides measured, through one map of the whole frame.
void SampleWarped(const PreparedImage& image, const SizeEntry& size, const SymbolFit& fit, std::vector<float>& greys);

// Ink strength of the fixed modules that must be ink less that of those that
// must be ground, from the greys.
double FrameContrast(const std::vector<float>& greys, const SizeEntry& size, bool darkInk);

// Modules from the greys: per region (one block of modules each), the
// threshold halfway between the ink and ground levels of its fixed modules
// (byFrame), or the threshold that splits all its samples into two groups best.
void ThresholdGrid(const SizeEntry& size, const RegionMaps& maps, const std::vector<float>& greys, bool darkInk,
                   bool byFrame, ModuleGrid& grid);

// Share of fixed modules the grid shows as they must be.
double FrameAgreement(const ModuleGrid& grid, const SizeEntry& size);

}  // namespace dorvane::detector
