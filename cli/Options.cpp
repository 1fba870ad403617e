#include "Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <iostream>

#include "DMReader.h"

namespace {

constexpr int kTryHarderTimeout = 5000;     // milliseconds

// An integer option's check: a whole number from lo to hi, written out; an
// empty value is refused too (without this check CLI11 turns it into the
// option's default without a word).
CLI::Validator Within(long long lo, long long hi, const std::string& note = {})
{
    const std::string range = std::to_string(lo) + " to " + std::to_string(hi) + note;
    return CLI::Validator(
        [lo, hi, range](std::string& text) {
            long long value = 0;
            const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
            if (r.ec == std::errc::invalid_argument || r.ptr != text.data() + text.size() || text.empty())
                return "expected an integer from " + range + ", not '" + text + "'";
            if (r.ec != std::errc() || value < lo || value > hi)
                return "value " + text + " is outside its range, " + range;
            return std::string();
        },
        "", "range");
}

}  // namespace

ReaderSettings DmreadReaderSettings()
{
    ReaderSettings settings;
    settings.effort = 2;
    settings.strict = true;
    return settings;
}

std::optional<CRect> ParseRoi(const std::string& text)
{
    int values[4];
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        const auto r = std::from_chars(p, end, values[i]);
        if (r.ec != std::errc() || r.ptr == p)
            return std::nullopt;
        p = r.ptr;
        if (i < 3) {
            if (p == end || *p != ',')
                return std::nullopt;
            ++p;
        }
    }
    if (p != end)
        return std::nullopt;
    return CRect{values[0], values[1], values[2], values[3]};
}

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int& exitCode)
{
    CommandLine c;
    CLI::App app{"Reads Data Matrix ECC200 symbols in image files.\n"
                 "Prints the text of every symbol of a picture, each on its own line, prefixed by\n"
                 "the file name when several images are read. Every read is strict: it counts\n"
                 "only when its error correction leaves a safe margin against a wrong text.\n"
                 "Exit status: 0 every image read, 1 some not (a file or folder that cannot be\n"
                 "read, no symbol, an unverified read), 2 a usage error or output that could not\n"
                 "be written.",
                 "dmread"};
    app.set_version_flag("--version", "dmread 0.1");
    app.get_formatter()->column_width(34);

    app.add_option("FILE|DIR", c.inputs, "Image files, - for a picture on standard input, or folders whose image files are read")
        ->type_name("")
        ->required();
    app.add_flag("-r,--recursive", c.recursive, "Read the images in subfolders too");
    app.add_option("-j,--jobs", c.jobs, "Read on N threads, 1-256 (output keeps the input order)")
        ->type_name("N")
        ->check(Within(1, 256))
        ->capture_default_str();
    app.add_option("--max-pixels", c.maxPixels,
                   "Largest picture read, in pixels; the pictures decoded at once on all threads share it "
                   "(1-100000000)")
        ->type_name("N")
        ->check(Within(1, 100'000'000))
        ->capture_default_str();
    app.add_option("--effort", c.reader.effort,
                   "How hard each read tries: 0 the classic reader (one symbol), 1 also a second look at symbols "
                   "found but not read, 2 the detector for photographs and scans, every symbol of a picture")
        ->type_name("0|1|2")
        ->check(Within(0, 2))
        ->capture_default_str();
    app.add_flag("--try-harder", c.tryHarder,
                 "When nothing is read, try smaller modules, the enlarged and the mirrored image "
                 "(with --effort 0 every read then runs at effort 1, unless --no-fallback)");
    app.add_flag("--no-fallback", c.reader.noFallback,
                 "With --try-harder at --effort 0: stay at effort 0 (no second look at found but unreadable symbols)");

    const std::string output = "Output";
    auto* raw = app.add_flag("--raw", c.raw, "Print only the text's bytes of a single image and symbol, no newline")
                    ->group(output);
    auto* json = app.add_flag("--json", c.json, "One JSON object per line for each symbol read (each with its file name), or for an image "
                     "without a read: text, status, geometry...")
                     ->group(output);
    raw->excludes(json);
    app.add_option("--csv", c.csvFile, "Also write the batch results file (comma-separated) to FILE")
        ->type_name("FILE")
        ->group(output);
    app.add_flag("--force", c.force,
                 "Let --csv replace an existing file that is not a results file (never an input image)")
        ->group(output);
    app.add_flag("--accept-unverified", c.acceptUnverified,
                 "With --no-ecc: count unverified reads as read (exit 0); they stay marked unverified")
        ->group(output);
    bool noProgress = false;
    app.add_flag("--no-progress", noProgress, "No progress bar (shown on a terminal for batches)")->group(output);

    const std::string props = "Reader properties";
    ReaderSettings& r = c.reader;
    app.add_option("--edge-threshold", r.edgeThreshold, "Smallest grey-level step taken as an edge (0-255)")
        ->type_name("N")->check(Within(0, 255))->capture_default_str()->group(props);
    app.add_option("--module-size", r.moduleSize, "Smallest module size looked for, in pixels (2-100)")
        ->type_name("N")->check(Within(2, 100))->capture_default_str()->group(props);
    auto* timeout = app.add_option("--timeout", r.timeout,
                   "Time limit per image in milliseconds, all its attempts together (0-86400000, 0 for none); "
                   "with --try-harder the default is " + std::to_string(kTryHarderTimeout))
        ->type_name("MS")->check(Within(0, 86'400'000, " (0: no limit)"))->capture_default_str()->group(props);
    app.add_option("--straightness", r.straightness,
                   "Straightness limit of the finder's edge (0-10000), 0 keeps the reader's")
        ->type_name("N")->check(Within(0, 10'000, " (0: the reader's own)"))->capture_default_str()->group(props);
    app.add_option("--rows", r.rows, "Symbol rows (0-144), 0 to find the size automatically")
        ->type_name("N")->check(Within(0, 144, " (0: found automatically)"))->capture_default_str()->group(props);
    app.add_option("--columns", r.columns, "Symbol columns (0-144), 0 to find the size automatically")
        ->type_name("N")->check(Within(0, 144, " (0: found automatically)"))->capture_default_str()->group(props);
    app.add_option("--gap", r.gap, "Longest gap bridged along an edge, in pixels (0-100000), 0 keeps the reader's")
        ->type_name("N")->check(Within(0, 100'000, " (0: the reader's own)"))->capture_default_str()->group(props);
    app.add_option("--adaptive", r.adaptive, "Threshold while tracing, percent (0-100) of the first edge's strength")
        ->type_name("N")->check(Within(0, 100))->capture_default_str()->group(props);
    app.add_flag("--zoom", r.zoom, "Enlarge the image twice over before reading (8 bits or more)")->group(props);
    app.add_flag("--no-ecc", r.noEcc,
                 "Read without error correction; such reads are marked unverified and exit 1 "
                 "unless --accept-unverified")
        ->group(props);
    app.add_flag("--mirror", r.mirror, "Mirror the image horizontally")->group(props);
    std::string roi;
    app.add_option("--roi", roi,
                   "Region to search, in reader coordinates (y up from the bottom row): LEFT < RIGHT, TOP < BOTTOM")
        ->type_name("LEFT,TOP,RIGHT,BOTTOM")
        ->check([](const std::string& text) {
            const std::optional<CRect> r = ParseRoi(text);
            if (!r)
                return std::string("expected four integers LEFT,TOP,RIGHT,BOTTOM");
            if (r->left >= r->right || r->top >= r->bottom)
                return std::string("an empty region: LEFT must be below RIGHT and TOP below BOTTOM (y grows upward)");
            return std::string();
        })
        ->group(props);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        exitCode = code == 0 ? 0 : 2;
        return std::nullopt;
    }
    // A forced size must be a symbol size: the reader would otherwise look for
    // any size without a word.
    if ((r.rows != 0 || r.columns != 0) && !CcDMCode().SetSize(r.rows, r.columns)) {
        std::cerr << "--rows " << r.rows << " --columns " << r.columns
                  << ": no Data Matrix symbol has this size (give both, or 0 for both to find the size)\n"
                  << "Run with --help for more information.\n";
        exitCode = 2;
        return std::nullopt;
    }
    // Standard input holds one picture: it can be read once.
    if (std::count(c.inputs.begin(), c.inputs.end(), std::string("-")) > 1) {
        std::cerr << "-: standard input can be read only once\n";
        exitCode = 2;
        return std::nullopt;
    }
    // The attempts of --try-harder share the image's time limit: unless the
    // user set one, they get more than a single read needs.
    if (c.tryHarder && timeout->count() == 0)
        r.timeout = kTryHarderTimeout;
    if (!roi.empty())
        r.roi = ParseRoi(roi);
    c.progress = !noProgress;
    exitCode = 0;
    return c;
}
