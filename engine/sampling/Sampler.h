// The sampling stage: from a candidate's corners and the image to the
// grey levels of the symbol's data modules. Module geometry comes in as a
// SymbolLayout; nothing here knows the table of symbol sizes or decodes.
#pragma once

#include <vector>

#include "../common/ReadStatus.h"
#include "../common/TimeLimit.h"
#include "../edges/EdgeRecord.h"
#include "../interface/C2DArray.h"
#include "../interface/CDib.h"
#include "../interface/ReaderDefaults.h"
#include "../interface/DMTypes.h"

namespace dm::sampling {

// The sampler's parameters; their defaults are those of a fresh CcDMCode.
struct SamplerSettings {
    int MinModuleSize = kDefaultMinModuleSize;
    int MaxModuleSize = kDefaultMaxModuleSize;
    int MaxPitchRatio = 200;
    int Contrast = kDefaultContrast;
    int EdgeWindow = 3;
};

// Rows and columns of a symbol and of its data regions. Every region is
// framed by a solid and a timing line on each axis; what is left is the
// mapping matrix of the data modules.
struct SymbolLayout {
    int Rows = 0;
    int Columns = 0;
    int RegionRows = 0;
    int RegionColumns = 0;

    int MappingRows() const { return Rows - 2 * (Rows / RegionRows); }
    int MappingColumns() const { return Columns - 2 * (Columns / RegionColumns); }
    // Whether module row (column) `index` of the whole symbol carries data:
    // the solid and timing lines of each region, at both ends of its period,
    // do not.
    bool IsDataRow(int index) const { return IsDataLine(index, RegionRows + 2); }
    bool IsDataColumn(int index) const { return IsDataLine(index, RegionColumns + 2); }
    static bool IsDataLine(int index, int period) { return index % period != 0 && (index + 1) % period != 0; }
};

// The three grey levels sampled per data module, in mapping-matrix order.
struct ModuleSamples {
    C2DArray Min;
    C2DArray Median;
    C2DArray Max;
    // Sizes all three for `layout`; throws std::bad_alloc.
    void Resize(const SymbolLayout& layout);
};

// Storage of the pitch measurement, grown on demand and reused.
struct PitchWorkspace {
    std::vector<int> ArmX, ArmY, SideX, SideY, Profile, Histogram;
    std::vector<EdgeRecord> Edges[2];
};

// Work grids of the adaptive binarisation.
struct AdaptiveWorkspace {
    C2DArray Min, Max, Range;
};

// ---- pitch ----
// The module pitch along both timing sides of the candidate (corners 0 to 3
// and 2 to 3, next to the solid sides), in thousandths of a pixel, into
// `moduleSize` (cx across, cy down). Ok when both are usable and alike;
// ModuleSizeError otherwise; TimedOut when the limit passed. Throws
// std::bad_alloc when its storage cannot grow.
ReadStatus MeasureModulePitch(const CDib& image, const CPoint (&corners)[4], int polarity,
                          const SamplerSettings& settings, const TimeLimit& limit, PitchWorkspace& work,
                          CSize& moduleSize);
// Pitch along one timing side (see MeasureSidePitch.cpp).
int MeasureSidePitch(const CDib& image, CPoint base, const int* armX, const int* armY, int armCount,
                     const int* sideX, const int* sideY, int* profile, int count, int polarity,
                     const SamplerSettings& settings, PitchWorkspace& work);

// ---- samples on the corner grid ----
// Samples every data module of `layout` on the straight grid between the
// corners into `samples` (already sized). False when the time limit cut it short.
bool SampleModules(const CDib& image, const CPoint (&corners)[4], const SymbolLayout& layout, int minModuleSize,
                   const TimeLimit& limit, ModuleSamples& samples);
// Samples one module cell (Q0 upper-left, Q1 lower-left, Q2 lower-right, Q3
// upper-right) and answers the median of its samples.
int SampleModule(const CDib& image, const CPoint (&cell)[4], int minModuleSize, int& minimum, int& median,
                 int& maximum);

// ---- binarisation into a module grid (1 = on) ----
// One threshold for the whole grid, midway between its darkest and
// brightest tenth. False for a grid without contrast (`modules` untouched).
bool BinariseGlobal(const C2DArray& source, int polarity, C2DArray& modules);
// A threshold per module from its neighbourhood. False when the grid is
// smaller than 2 x 2. Throws std::bad_alloc when the work grids cannot grow.
bool BinariseAdaptive(const C2DArray& source, int polarity, AdaptiveWorkspace& work, C2DArray& modules);

}  // namespace dm::sampling
