/*
 * Holds the option table and the functions built on it: lookup by name, range text, range and
 * symbol-size checks, and the mapping of a ReadOptions onto an engine record. Each row carries a
 * getter and setter converting its field to and from long long, so callers handle every option
 * alike.
 */
#include "ReadOptions.h"

#include <algorithm>
#include <array>

#include "CcDMCode.h"
#include "ReaderDefaults.h"

namespace dorvane {

namespace {

using Kind = OptionRow::Kind;

// Expands to a row's last two members, a getter and a setter for the named field; the setter casts
// back with decltype, so a value set on a bool field becomes true whenever it is non-zero.
#define DORVANE_FIELD(field)                                                                  \
    [](const ReadOptions& o) -> long long { return static_cast<long long>(o.field); },        \
        [](ReadOptions& o, long long v) { o.field = static_cast<decltype(o.field)>(v); }

// The one table of reader options. The reader properties' defaults and the
// ranges the record's setters take come from the engine (ReaderDefaults.h);
// the others are written here. The struct's initialisers name the same
// values so that a ReadOptions{} is ready to use; a test holds them together.
const std::array kOptions = {
    OptionRow{"effort", Kind::Integer, 2, 0, 2, "",
               "How hard each read tries: 0 the classic reader (one symbol), 1 also a second look at symbols "
               "found but not read, 2 the detector for photographs and scans, every symbol of a picture",
               "0|1|2", true, DORVANE_FIELD(effort)},
    OptionRow{"try_harder", Kind::Flag, 0, 0, 1, "",
               "When nothing is read, try smaller modules, the enlarged and the mirrored image "
               "(at effort 0 every read then runs at effort 1, unless the fallback is left out)",
               "", true, DORVANE_FIELD(tryHarder)},
    OptionRow{"no_fallback", Kind::Flag, 0, 0, 1, "",
               "When trying harder at effort 0: stay at effort 0 (no second look at found but unreadable symbols)",
               "", true, DORVANE_FIELD(noFallback)},
    OptionRow{"timeout", Kind::Integer, dm::kDefaultTimeout, 0, 86'400'000, "; 0: no limit",
               "Time limit per image in milliseconds, loading and every attempt together; "
               "when trying harder the default is 5000",
               "MS", true, DORVANE_FIELD(timeout)},
    OptionRow{"max_pixels", Kind::Integer, 100'000'000, 1, 100'000'000, "",
               "Largest picture read, in pixels, enlarged copies included",
               "N", true, DORVANE_FIELD(maxPixels)},
    OptionRow{"edge_threshold", Kind::Integer, dm::kDefaultContrast, dm::kContrastMin, dm::kContrastMax, "",
               "Smallest grey-level step taken as an edge", "N", true, DORVANE_FIELD(edgeThreshold)},
    OptionRow{"module_size", Kind::Integer, dm::kDefaultMinModuleSize, dm::kMinModuleSizeMin, dm::kMinModuleSizeMax, "",
               "Smallest module size looked for, in pixels", "N", true, DORVANE_FIELD(moduleSize)},
    OptionRow{"straightness", Kind::Integer, 0, 0, 10'000, "; 0: the reader's own",
               "Straightness limit of the finder's edge", "N", true, DORVANE_FIELD(straightness)},
    OptionRow{"rows", Kind::Integer, 0, 0, 144, "; 0: found automatically",
               "Symbol rows, 0 to find the size automatically", "N", true, DORVANE_FIELD(rows)},
    OptionRow{"columns", Kind::Integer, 0, 0, 144, "; 0: found automatically",
               "Symbol columns, 0 to find the size automatically", "N", true, DORVANE_FIELD(columns)},
    OptionRow{"gap", Kind::Integer, 0, 0, 100'000, "; 0: the reader's own",
               "Longest gap bridged along an edge, in pixels", "N", true, DORVANE_FIELD(gap)},
    OptionRow{"adaptive", Kind::Integer, dm::kDefaultEdgeAdapt, 0, 100, "",
               "Threshold while tracing, percent of the first edge's strength", "N", true,
               DORVANE_FIELD(adaptive)},
    OptionRow{"zoom", Kind::Flag, 0, 0, 1, "", "Enlarge the image twice over before reading (8 bits or more)",
               "", true, DORVANE_FIELD(zoom)},
    OptionRow{"no_ecc", Kind::Flag, 0, 0, 1, "",
               "Read without error correction; such reads are marked unverified", "", true, DORVANE_FIELD(noEcc)},
    OptionRow{"mirror", Kind::Flag, 0, 0, 1, "", "Mirror the image horizontally", "", true,
               DORVANE_FIELD(mirror)},
    OptionRow{"strict", Kind::Flag, 1, 0, 1, "",
               "Accept a read only with a safe Reed-Solomon margin (always on at effort 2)", "", false,
               DORVANE_FIELD(strict)},
};

#undef DORVANE_FIELD

}  // namespace

std::span<const OptionRow> OptionTable()
{
    // The array converts to a span over its rows in table order.
    return kOptions;
}

const OptionRow* FindOption(const std::string& name)
{
    // A linear search matching the whole name, case included; null when no row has it.
    for (const OptionRow& row : kOptions)
        if (name == row.name)
            return &row;
    return nullptr;
}

std::string RangeText(const OptionRow& row)
{
    // For the timeout row: "0 to 86400000; 0: no limit".
    return std::to_string(row.min) + " to " + std::to_string(row.max) + row.rangeNote;
}

std::string CheckValue(const OptionRow& row, long long value)
{
    // Both ends are inclusive: for max_pixels, 1 and 100000000 pass and 0 does not.
    if (value >= row.min && value <= row.max)
        return {};
    // A timeout of -5 gives "value -5 is outside its range, 0 to 86400000; 0: no limit".
    return "value " + std::to_string(value) + " is outside its range, " + RangeText(row);
}

std::string CheckSize(int rows, int columns)
{
    // Only 0 and 0 passes without asking the engine; any other pair is tried on a scratch record's
    // SetSize, whose answer decides.
    if ((rows == 0 && columns == 0) || CcDMCode().SetSize(rows, columns))
        return {};
    return "no Data Matrix symbol has this size (give both, or 0 for both to find the size)";
}

int ReadOptions::EngineEffort() const
{
    // An effort outside 0 to 2 is clamped first, then trying harder lifts it to at least 1 unless
    // noFallback is set: effort 0 with tryHarder gives 1, with noFallback as well 0, and effort 2
    // stays 2.
    int e = std::clamp(effort, 0, 2);
    if (tryHarder && !noFallback)
        e = std::max(e, 1);
    return e;
}

void ReadOptions::Apply(CcDMCode& code) const
{
    code.Initialise(1);
    code.SetContrast(edgeThreshold);
    code.SetEdgeAdapt(adaptive);
    code.SetMinModuleSize(moduleSize);
    code.SetTimeout(timeout);
    // When SetSize refuses the pair, the record finds the size automatically instead of failing.
    if (!code.SetSize(rows, columns))
        code.SetAutoSize();
    // The engine flag is 1 for error correction on, so noEcc is inverted into it.
    code.SetErrorCorrectionFlag(noEcc ? 0 : 1);
    code.SetEffort(EngineEffort());
    code.SetStrict(strict ? 1 : 0);
    // Zero keeps the engine's own straightness and gap, as the table's range notes say: these
    // setters run only for positive values.
    if (straightness > 0)
        code.SetStraight(straightness);
    // After SetMinModuleSize, which sets its own gap.
    if (gap > 0)
        code.SetMaxGap(gap);
}

}  // namespace dorvane
