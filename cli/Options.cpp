/*
 * Turns argv into a CommandLine with CLI11, or into an exit code when parsing stops. The reader's
 * options are generated from the option table. Each is bound to a map slot that starts at the
 * ReadOptions default and is copied back into the options only after a successful parse. The
 * checks CLI11 cannot express follow the parse: a forced symbol size, an empty --csv name, and
 * standard input given twice. Each refusal prints to stderr and gives exit code 2, while
 * combinations that change nothing only add warnings.
 */
#include "Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <map>

namespace {

// An integer option's check: a whole number from lo to hi, written out; an
// empty value is refused too (without this check CLI11 turns it into the
// option's default without a word).
CLI::Validator Within(long long lo, long long hi, const std::string& note = {})
{
    // The bounds as shown in messages and help: Within(1, 256) gives "1 to 256", and any note is
    // appended as it stands.
    const std::string range = std::to_string(lo) + " to " + std::to_string(hi) + note;
    return CLI::Validator(
        [lo, hi, range](std::string& text) {
            long long value = 0;
            const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars takes no leading '+' or space and stops at the first character that is
            // not a digit. "12x" leaves "x" behind and is refused as not an integer, as is an
            // empty value.
            if (r.ec == std::errc::invalid_argument || r.ptr != text.data() + text.size() || text.empty())
                return "expected an integer from " + range + ", not '" + text + "'";
            // A number too large for long long comes back as result_out_of_range and is reported
            // as out of range, like 300 for --jobs.
            if (r.ec != std::errc() || value < lo || value > hi)
                return "value " + text + " is outside its range, " + range;
            // An empty string tells CLI11 the value passed.
            return std::string();
        },
        "", "range");
}

}  // namespace

// Accepts exactly four integers separated by single commas and nothing else: "10,20,30,40" gives
// Region{10,20,30,40}, while "10,20,30", "1,2,3,4," or a space anywhere give nullopt. The order of
// the values is checked by the caller, not here.
std::optional<dorvane::Region> ParseRoi(const std::string& text)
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
    return dorvane::Region{values[0], values[1], values[2], values[3]};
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
    const std::string output = "Output";
    auto* raw = app.add_flag("--raw", c.raw, "Print only the text's bytes of a single image and symbol, no newline")
                    ->group(output);
    auto* json = app.add_flag("--json", c.json, "One JSON object per line for each symbol read (each with its file name), or for an image "
                     "without a read: text, status, geometry...")
                     ->group(output);
    // CLI11 refuses --raw together with --json as a parse error, which ends as exit code 2.
    raw->excludes(json);
    auto* csv = app.add_option("--csv", c.csvFile, "Also write the batch results file (comma-separated) to FILE")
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

    // The reader options, from the one table: flags, and integers checked
    // against their ranges (an empty value too).
    const std::string props = "Reader properties";
    dorvane::ReadOptions& r = c.reader;
    // CLI11 keeps a reference to each bound variable. Elements of a std::map keep their address as
    // later keys are added, so every slot bound in the loop stays valid until the values are
    // copied back.
    std::map<std::string, long long> integers;
    std::map<std::string, bool> flags;
    std::map<std::string, CLI::Option*> given;
    for (const dorvane::OptionRow& row : dorvane::OptionTable()) {
        if (!row.commandLine)
            continue;
        std::string name = row.name;
        // Table names use underscores and options use hyphens, so max_pixels would become
        // --max-pixels. The maps stay keyed by the table name.
        std::replace(name.begin(), name.end(), '_', '-');
        // How hard to read and how large a picture stay with the general options.
        const bool general = name == "effort" || name == "try-harder" || name == "no-fallback" || name == "max-pixels";
        CLI::Option* option = nullptr;
        if (row.kind == dorvane::OptionRow::Kind::Flag) {
            // The slot starts at the value the default ReadOptions hold, so an option not given
            // writes that same value back.
            flags[row.name] = row.get(r) != 0;
            option = app.add_flag("--" + name, flags[row.name], row.help);
        } else {
            integers[row.name] = row.get(r);
            option = app.add_option("--" + name, integers[row.name],
                                    std::string(row.help) + " (" + dorvane::RangeText(row) + ")")
                         ->type_name(row.valueName)
                         ->check(Within(row.min, row.max, row.rangeNote))
                         ->capture_default_str();
        }
        if (!general)
            option->group(props);
        // Kept so later checks can tell whether the user gave an option, as for timeout below.
        given[row.name] = option;
    }
    std::string roi;
    app.add_option("--roi", roi,
                   "Region to search, in reader coordinates (y up from the bottom row): LEFT < RIGHT, TOP < BOTTOM")
        ->type_name("LEFT,TOP,RIGHT,BOTTOM")
        ->check([](const std::string& text) {
            const std::optional<dorvane::Region> r = ParseRoi(text);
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
        // app.exit prints the help, the version or the error message. It returns 0 for --help and
        // --version, and any other parse failure becomes exit code 2.
        const int code = app.exit(e);
        exitCode = code == 0 ? 0 : 2;
        return std::nullopt;
    }
    // Reached only after a successful parse, so ReadOptions never hold a half-parsed value. Rows
    // that are not on the command line are left as they were.
    for (const dorvane::OptionRow& row : dorvane::OptionTable()) {
        if (!row.commandLine)
            continue;
        if (row.kind == dorvane::OptionRow::Kind::Flag)
            row.set(r, flags[row.name] ? 1 : 0);
        else
            row.set(r, integers[row.name]);
    }
    // A forced size must be a symbol size: the reader would otherwise look for
    // any size without a word.
    if (const std::string why = dorvane::CheckSize(r.rows, r.columns); !why.empty()) {
        std::cerr << "--rows " << r.rows << " --columns " << r.columns << ": " << why << "\n"
                  << "Run with --help for more information.\n";
        exitCode = 2;
        return std::nullopt;
    }
    // --csv "" passes CLI11, since count is 1, but names no file.
    if (csv->count() > 0 && c.csvFile.empty()) {
        std::cerr << "--csv: an empty file name\nRun with --help for more information.\n";
        exitCode = 2;
        return std::nullopt;
    }
    // Combinations that change nothing are warned about, not refused.
    if (c.acceptUnverified && !r.noEcc)
        c.warnings.push_back("--accept-unverified has no effect without --no-ecc");
    if (r.noFallback && !r.tryHarder)
        c.warnings.push_back("--no-fallback has no effect without --try-harder");
    else if (r.noFallback && r.effort > 0)
        c.warnings.push_back("--no-fallback has no effect above --effort 0");
    // Standard input holds one picture: it can be read once.
    if (std::count(c.inputs.begin(), c.inputs.end(), std::string("-")) > 1) {
        std::cerr << "-: standard input can be read only once\n";
        exitCode = 2;
        return std::nullopt;
    }
    // The attempts of --try-harder share the image's time limit: unless the
    // user set one, they get more than a single read needs.
    if (r.tryHarder && given["timeout"]->count() == 0)
        r.timeout = dorvane::kTryHarderTimeout;
    // The check on --roi has already accepted the text, so ParseRoi yields a region. roiYUp
    // records that its y counts up from the bottom row.
    if (!roi.empty()) {
        r.roi = ParseRoi(roi);
        r.roiYUp = true;
    }
    c.progress = !noProgress;
    exitCode = 0;
    return c;
}
