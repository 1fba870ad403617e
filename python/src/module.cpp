// The extension module behind the Python package dorvane: the read library
// (no Qt) reading pixels handed over from Python, the option table the
// package makes its keywords from, and dmread's own writers and results file
// rules for the batch run, so that both write the same bytes.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "BatchResultsFile.h"
#include "FileDamage.h"
#include "FileNames.h"
#include "Gs1Text.h"
#include "OutputLines.h"
#include "Pictures.h"
#include "ReadOptions.h"
#include "Reader.h"
#include "ResultsFile.h"
#include "Results.h"

namespace py = pybind11;
using namespace dorvane::python;

namespace {

using Palette = std::vector<std::array<int, 3>>;

using Roi = std::optional<std::tuple<int, int, int, int>>;

// The options with the region to search (checked by the package against the picture).
dorvane::ReadOptions OptionsWithRegion(const py::dict& options, const Roi& roi)
{
    // OptionsFrom raises on a bad keyword before any pixels are touched; the region is copied as
    // given (left, top, right, bottom) with no check here.
    dorvane::ReadOptions o = OptionsFrom(options);
    if (roi) {
        const auto [left, top, right, bottom] = *roi;
        o.roi = dorvane::Region{left, top, right, bottom};
    }
    return o;
}

// The buffer request, the view and the options all use Python objects, so they are made while the
// GIL is held; only the read itself runs without it.
py::dict ReadBuffer(const py::buffer& pixels, const py::dict& options, const Roi& roi)
{
    const dorvane::ReadOptions o = OptionsWithRegion(options, roi);
    const py::buffer_info info = pixels.request();
    const BufferPicture picture = ViewOfBuffer(info);
    dorvane::ReadResult result;
    {
        // The release ends with this block, so ResultFields, which creates Python objects, runs
        // with the GIL held again.
        const py::gil_scoped_release unlocked;
        result = dorvane::Read(picture.view, o);
    }
    return ResultFields(result);
}

// The time already spent on the picture (loading it) counts against its limit.
dorvane::Clock::time_point StartedBefore(double seconds)
{
    // With 0.25 seconds already spent loading, the start is placed 0.25 seconds in the past, so a
    // time limit counts the load too; the cast truncates to the clock's tick.
    return dorvane::Clock::now()
           - std::chrono::duration_cast<dorvane::Clock::duration>(std::chrono::duration<double>(seconds));
}

py::dict ReadDecoded(int width, int height, int bitsPerPixel, bool hasAlpha, const Palette& palette,
                     const py::buffer& rows, long long rowBytes, const py::dict& options, double elapsed,
                     const Roi& roi)
{
    const dorvane::ReadOptions o = OptionsWithRegion(options, roi);
    const py::buffer_info info = rows.request();
    const dorvane::DibImage image = DecodedPicture(width, height, bitsPerPixel, hasAlpha, palette, info, rowBytes);
    dorvane::ReadResult result;
    {
        const py::gil_scoped_release unlocked;
        // The start time passed here is what lets the elapsed seconds count against the read's
        // time limit.
        result = dorvane::Reader().Read(image, o, StartedBefore(elapsed));
    }
    return ResultFields(result);
}

// What dmread says on standard error about a file (its Complain lines),
// each "PROGRAM: PATH: what" with a newline.
std::string Diagnostics(const dorvane::FileResult& f, bool json, const std::string& program)
{
    std::string lines;
    const auto complain = [&](const std::string& what) {
        lines += program + ": " + dorvane::PrintableName(f.path) + ": " + dorvane::PrintableName(what) + "\n";
    };
    const dorvane::ReadResult& r = f.read;
    // A file that was not loaded never counts as decoded, whatever its read record holds.
    const bool decoded = f.loaded && r.Decoded();
    // A file gets either its load error or the read's warning, never both.
    if (!f.loaded)
        complain(f.loadError);
    else if (!r.warning.empty())
        complain(r.warning);
    if (f.loaded && !decoded)
        complain("no symbol read (" + r.failure + ")");
    // The attempt line is left out of JSON runs and is not written for a read made as given.
    if (decoded && r.attempt != "as given" && !json)
        complain("read by the attempt: " + r.attempt);
    // One line per unverified symbol, each naming what was checked.
    for (const dorvane::Symbol& s : r.symbols)
        if (!s.verified)
            complain("the text is unverified: checked " + s.checked);
    return lines;
}

// One file of a batch run, as dmread reports it: read when it was loaded
// (picture given), its load error otherwise. path is the name shown, absolute
// the name the results file's folder is taken from (the worker's own folder
// is not the user's).
py::tuple ReportFile(const py::bytes& path, const py::bytes& absolute, const std::string& loadError,
                     const py::object& picture, const py::dict& options, double elapsed, bool prefix, bool json,
                     const std::string& program)
{
    // Options are parsed first, so a bad keyword raises before the picture is decoded or read.
    const dorvane::ReadOptions o = OptionsFrom(options);
    dorvane::FileResult f;
    f.path = std::string(path);
    f.loadError = loadError;
    // None means the load failed: loaded stays false and the read record keeps its defaults.
    if (!picture.is_none()) {
        // A tuple of another shape or with other types makes this cast throw.
        const auto [width, height, bits, hasAlpha, palette, rows, rowBytes] =
            picture.cast<std::tuple<int, int, int, bool, Palette, py::buffer, long long>>();
        const py::buffer_info info = rows.request();
        const dorvane::DibImage image = DecodedPicture(width, height, bits, hasAlpha, palette, info, rowBytes);
        // The release lasts to the end of the if block and covers only the read; the image is
        // built before it, while Python objects can still be used.
        const py::gil_scoped_release unlocked;
        f.loaded = true;
        f.read = dorvane::Reader().Read(image, o, StartedBefore(elapsed));
    }
    // Only the results file line takes the absolute name, which its folder field is taken from;
    // the JSON, text and diagnostic lines use the name as shown.
    dorvane::FileResult forCsv = f;
    forCsv.path = std::string(absolute);
    // True only when the file was loaded, decoded and each of its symbols verified.
    bool read = f.loaded && f.read.Decoded();
    for (const dorvane::Symbol& s : f.read.symbols)
        read = read && s.verified;
    // The order of this tuple is the order report_file's docstring gives; each part is bytes.
    return py::make_tuple(read, py::bytes(dorvane::JsonLines(f)),
                          py::bytes(dorvane::FormatBatchLine(dorvane::CsvEntry(forCsv))),
                          py::bytes(dorvane::TextLines(f, prefix)), py::bytes(Diagnostics(f, json, program)));
}

// One dict per table row, in the table's order, so the package makes its keywords from the same
// table OptionsFrom checks against.
py::list OptionRows()
{
    py::list rows;
    for (const dorvane::OptionRow& option : dorvane::OptionTable()) {
        py::dict row;
        row["name"] = option.name;
        row["flag"] = option.kind == dorvane::OptionRow::Kind::Flag;
        row["default"] = option.defaultValue;
        row["min"] = option.min;
        row["max"] = option.max;
        row["range"] = dorvane::RangeText(option);
        row["help"] = option.help;
        rows.append(row);
    }
    return rows;
}

}  // namespace

PYBIND11_MODULE(_dorvane, m)
{
    m.doc() = "Reads Data Matrix ECC200 symbols in pictures (the extension behind the package dorvane; no Qt).";

    m.def("option_table", &OptionRows,
          "The reader options, one dict per option: name (the keyword), flag, default, min, max, range, help.");
    m.attr("TRY_HARDER_TIMEOUT") = dorvane::kTryHarderTimeout;

    // A roi of None leaves the region unset in the options.
    m.def("read_buffer", &ReadBuffer, py::arg("pixels"), py::arg("options"), py::arg("roi") = py::none(),
          "Reads a uint8 buffer of shape (height, width) or (height, width, 3 or 4) in place; answers the "
          "read as a dict.");
    // An elapsed of 0.0 starts the time limit at the call.
    m.def("read_decoded", &ReadDecoded, py::arg("width"), py::arg("height"), py::arg("bits_per_pixel"),
          py::arg("has_alpha"), py::arg("palette"), py::arg("rows"), py::arg("row_bytes"), py::arg("options"),
          py::arg("elapsed") = 0.0, py::arg("roi") = py::none(),
          "Reads a decoded picture stored as dmread stores what it decodes; answers the read as a dict.");
    m.def("report_file", &ReportFile, py::arg("path"), py::arg("absolute"), py::arg("load_error"),
          py::arg("picture"), py::arg("options"), py::arg("elapsed"), py::arg("prefix"), py::arg("json"),
          py::arg("program"),
          "Reads one file of a batch (picture: read_decoded's first seven arguments as a tuple, or None with "
          "load_error): (read and verified, JSON lines, results file line, text lines, the messages on "
          "standard error), the bytes dmread writes.");

    // The string_view points into the bytes object, which stays alive for the whole call.
    m.def("file_damage", [](const py::bytes& data) { return dorvane::FileDamage(std::string_view(data)); },
          py::arg("data"), "Why a PNG, JPEG, GIF or BMP file's bytes are not whole (as dmread says it); '' when they are.");
    m.def("gs1_hri",
          [](const std::string& message) -> std::optional<std::string> { return dorvane::Gs1HumanReadable(message); },
          py::arg("message"), "The human-readable form of a GS1 message, or None when it is not one.");

    m.def("check_results_target",
          [](const py::bytes& path, const std::vector<py::bytes>& inputs, bool force) {
              // Each bytes item is copied into a std::string for the results file rule.
              std::vector<std::string> list(inputs.begin(), inputs.end());
              return dorvane::CheckResultsTarget(std::string(path), list, force);
          },
          py::arg("path"), py::arg("inputs"), py::arg("force") = false,
          "dmread's rule for an output file: '' when it may be written, otherwise why not (one of the inputs, "
          "or a file that is not a results file).");
    m.def("looks_like_results_file", [](const py::bytes& data) { return dorvane::LooksLikeResultsFile(data); },
          py::arg("data"), "True when the bytes are a results file as dmread writes it (or empty).");
    // Path and contents are copied into std::strings before the GIL is released, since the bytes
    // objects must not be used without it.
    m.def("write_results_file",
          [](const py::bytes& path, const py::bytes& contents) {
              std::string reason;
              const std::string p = path;
              const std::string c = contents;
              bool written = false;
              {
                  const py::gil_scoped_release unlocked;
                  written = dorvane::WriteResultsFile(p, c, &reason);
              }
              // An empty string means the file was written; otherwise the reason given by
              // WriteResultsFile.
              return written ? std::string() : reason;
          },
          py::arg("path"), py::arg("contents"),
          "Writes through a temporary file renamed over path, as dmread does; '' or why it could not.");
}
