// The options of one read, and the one table that names them: every reader
// option's default, range and help text is written once, in ReadOptions.cpp.
// dmread's command line and the Python module's keywords are made from the
// table, and the desktop program takes its defaults from it.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "ReaderDefaults.h"

class CcDMCode;

namespace dorvane {

// A rectangle of pixels: left and top included, right and bottom excluded.
struct Region {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Region&) const = default;
};

struct ReadOptions {
    // The reader properties (CcDMCode's setters).
    int edgeThreshold = dm::kDefaultContrast;      // SetContrast
    int moduleSize = dm::kDefaultMinModuleSize;    // SetMinModuleSize
    int timeout = dm::kDefaultTimeout;  // milliseconds for the whole picture, every attempt; 0 = no limit
    int straightness = 0;        // SetStraight when > 0
    int rows = 0;                // rows and columns 0 = size found automatically
    int columns = 0;
    int gap = 0;                 // SetMaxGap when > 0
    int adaptive = dm::kDefaultEdgeAdapt;          // SetEdgeAdapt
    bool zoom = false;           // enlarge the picture twice over before reading
    bool noEcc = false;          // read without error correction
    bool mirror = false;         // read the picture mirrored left to right
    // How hard the read tries.
    int effort = 2;              // SetEffort: 0 classic chain, 1 second sampling, 2 photo detector
    bool tryHarder = false;      // further attempts when nothing is read
    bool noFallback = false;     // with tryHarder at effort 0: no second sampling
    bool strict = true;          // SetStrict: every read under the Reed-Solomon margin
    long long maxPixels = 100'000'000;   // largest picture read, enlarged copies included
    // The region to search, in the picture's own coordinates (y down from the
    // top row); absent = the whole picture. roiYUp: the region is given with y
    // counted up from the bottom row, as the desktop program and dmread's
    // --roi count. Clipped to the picture; a region wholly outside it reads
    // nothing.
    std::optional<Region> roi;
    bool roiYUp = false;

    // Starts `code` afresh (Initialise(1)) and sets the reader properties,
    // the effort and strictness on it. The picture-side options (zoom, mirror,
    // region, trying harder) are the read's to apply.
    void Apply(CcDMCode& code) const;

    // The effort the engine reads with: trying harder raises 0 to 1 unless
    // the fallback is left out.
    int EngineEffort() const;
};

// The time limit with tryHarder when none is given.
inline constexpr int kTryHarderTimeout = 5000;

// One row of the table.
struct OptionRow {
    enum class Kind { Integer, Flag };
    const char* name;            // Python keyword; the command-line option is "--" and this with '-' for '_'
    Kind kind;
    long long defaultValue;      // flags: 0 or 1
    long long min;
    long long max;
    const char* rangeNote;       // what a special value means, e.g. "; 0: no limit"
    const char* help;
    const char* valueName;       // "N", "MS", "0|1|2"
    bool commandLine;            // offered by dmread
    // The option's field in ReadOptions.
    long long (*get)(const ReadOptions&);
    void (*set)(ReadOptions&, long long);
};

std::span<const OptionRow> OptionTable();
const OptionRow* FindOption(const std::string& name);

// "0 to 255" with the row's note: the range as every face names it.
std::string RangeText(const OptionRow& row);
// Empty when the value is in range; otherwise the message naming the range.
std::string CheckValue(const OptionRow& row, long long value);
// Empty when the rows and columns are 0 and 0 or a symbol size; otherwise why not.
std::string CheckSize(int rows, int columns);

}  // namespace dorvane
