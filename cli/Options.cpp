#include "Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>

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
                 "Prints each decoded text on its own line, prefixed by the file name when\n"
                 "several images are read. Exit status: 0 every image read, 1 some not, 2 usage error.",
                 "dmread"};
    app.set_version_flag("--version", "dmread 0.1");
    app.get_formatter()->column_width(34);

    app.add_option("FILE|DIR", c.inputs, "Image files, or folders whose image files are read")
        ->type_name("")
        ->required();
    app.add_flag("-r,--recursive", c.recursive, "Read the images in subfolders too");
    app.add_option("-j,--jobs", c.jobs, "Read on N threads (output keeps the input order)")
        ->type_name("N")
        ->check(CLI::Range(1, 256).description(""))
        ->capture_default_str();
    app.add_flag("--try-harder", c.tryHarder,
                 "When a read fails, try smaller modules, the enlarged and the mirrored image");
    app.add_flag("--no-fallback", c.reader.noFallback,
                 "With --try-harder: do not sample a found but unreadable symbol a second time");

    const std::string output = "Output";
    auto* raw = app.add_flag("--raw", c.raw, "Print only the text's bytes of a single image, no newline")
                    ->group(output);
    auto* json = app.add_flag("--json", c.json, "One JSON object per image and line: text, status, geometry...")
                     ->group(output);
    raw->excludes(json);
    app.add_option("--csv", c.csvFile, "Also write the batch results file (comma-separated) to FILE")
        ->type_name("FILE")
        ->group(output);
    bool noProgress = false;
    app.add_flag("--no-progress", noProgress, "No progress bar (shown on a terminal for batches)")->group(output);

    const std::string props = "Reader properties";
    ReaderSettings& r = c.reader;
    app.add_option("--edge-threshold", r.edgeThreshold, "Smallest grey-level step taken as an edge (0-255)")
        ->type_name("N")->capture_default_str()->group(props);
    app.add_option("--module-size", r.moduleSize, "Smallest module size looked for, in pixels (2-100)")
        ->type_name("N")->check(CLI::Range(2, 100).description(""))->capture_default_str()->group(props);
    app.add_option("--timeout", r.timeout, "Read time limit in milliseconds, 0 for none")
        ->type_name("MS")->capture_default_str()->group(props);
    app.add_option("--straightness", r.straightness, "Straightness limit of the finder's edge, 0 keeps the reader's")
        ->type_name("N")->capture_default_str()->group(props);
    app.add_option("--rows", r.rows, "Symbol rows (0-144), 0 to find the size automatically")
        ->type_name("N")->check(CLI::Range(0, 144).description(""))->capture_default_str()->group(props);
    app.add_option("--columns", r.columns, "Symbol columns (0-144), 0 to find the size automatically")
        ->type_name("N")->check(CLI::Range(0, 144).description(""))->capture_default_str()->group(props);
    app.add_option("--gap", r.gap, "Longest gap bridged along an edge, in pixels, 0 keeps the reader's")
        ->type_name("N")->capture_default_str()->group(props);
    app.add_option("--adaptive", r.adaptive, "Threshold while tracing, percent (0-100) of the first edge's strength")
        ->type_name("N")->check(CLI::Range(0, 100).description(""))->capture_default_str()->group(props);
    app.add_flag("--zoom", r.zoom, "Enlarge the image twice over before reading (8 bits or more)")->group(props);
    app.add_flag("--no-ecc", r.noEcc, "Read without error correction")->group(props);
    app.add_flag("--mirror", r.mirror, "Mirror the image horizontally")->group(props);
    std::string roi;
    app.add_option("--roi", roi, "Region to search, in reader coordinates (y up from the bottom row)")
        ->type_name("LEFT,TOP,RIGHT,BOTTOM")
        ->check([](const std::string& text) {
            return ParseRoi(text) ? std::string() : std::string("expected four integers LEFT,TOP,RIGHT,BOTTOM");
        })
        ->group(props);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        exitCode = code == 0 ? 0 : 2;
        return std::nullopt;
    }
    if (!roi.empty())
        r.roi = ParseRoi(roi);
    c.progress = !noProgress;
    exitCode = 0;
    return c;
}
