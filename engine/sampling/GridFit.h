// The patient sampling of effort 1: a candidate's corners on the image
// plane refined against its solid sides and timing patterns, module centres
// measured from the timing transitions, and samples taken through a
// projective map. Each function answers for one symbol size at a time; the
// choice of sizes is the caller's.
#pragma once

#include <vector>

#include "../geometry/Point.h"
#include "../geometry/ProjectiveMap.h"
#include "../interface/CDib.h"
#include "Sampler.h"

namespace dm::sampling {

using geometry::PointD;
using geometry::ProjectiveMap;

// The image and what the finder learned about the symbol's print.
struct SymbolImage {
    const CDib* Image = nullptr;
    int Polarity = 0;   // 1: light modules on dark ground
    int Contrast = 20;  // the finder's edge threshold
};

// Grey level at a point of the image plane, interpolated between the four
// nearest pixel centres; -1 when none of them is inside the region.
double ReadBilinear(const CDib& image, double x, double y);

// Moves the solid sides onto their strongest edges and the corners with them.
void RefineSolidCorners(const SymbolImage& symbol, PointD (&quad)[4], double reach);
// Fits a line to the edge of one solid side (see RefineSolidCorners.cpp).
bool SnapSolidSide(const SymbolImage& symbol, PointD from, PointD to, PointD inward, double reach, PointD& point,
                   PointD& direction);

// How clearly the two timing sides alternate on the grid of `map`, as the
// separation of on and off module levels over their spread.
double TimingContrast(const SymbolImage& symbol, const ProjectiveMap& map, int rows, int columns,
                      double* on = nullptr, double* off = nullptr);
// Moves corners 3, 0 and 2 to where the timing sides alternate best;
// answers the best timing contrast.
double FitTimingCorners(const SymbolImage& symbol, PointD (&quad)[4], int rows, int columns);
// Centres of the columns (along the timing row) and rows (along the timing
// column) in module units, from the transitions of the timing patterns; the
// even grid where a transition is not clear.
void MeasureTimingBoundaries(const SymbolImage& symbol, const ProjectiveMap& map, int rows, int columns, double on,
                             double off, std::vector<double>& columnCentres, std::vector<double>& rowCentres);

// Samples the data modules of `layout` at the given module centres mapped
// through `map` into `samples` (already sized).
void SampleThroughMap(const CDib& image, const ProjectiveMap& map, const SymbolLayout& layout,
                      const std::vector<double>& columnCentres, const std::vector<double>& rowCentres, double pitch,
                      ModuleSamples& samples);

}  // namespace dm::sampling
