// The extension module behind the Python package dorvane: reading pictures
// (arrays and image files) and the per-file reads of the batch run.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <optional>
#include <string>
#include <tuple>

#include "BatchLines.h"
#include "CcDMCode.h"
#include "ImageLoader.h"
#include "PictureInput.h"
#include "ReadSymbols.h"

namespace py = pybind11;
using namespace dorvane::python;

namespace {

using Roi = std::tuple<int, int, int, int>;

ReadRequest MakeRequest(int effort, int timeoutMs, bool tryHarder, std::optional<int> moduleSize,
                        std::optional<int> rows, std::optional<int> columns, bool mirror, bool ecc,
                        std::optional<Roi> roi)
{
    if (effort < 0 || effort > 2)
        throw py::value_error("effort is 0, 1 or 2, not " + std::to_string(effort));
    if (timeoutMs < 0)
        throw py::value_error("timeout_ms is 0 (no limit) or more, not " + std::to_string(timeoutMs));
    ReadRequest request;
    request.tryHarder = tryHarder;
    dorvane::ReadOptions& s = request.settings;
    s.effort = effort;
    s.timeout = timeoutMs;
    s.mirror = mirror;
    s.noEcc = !ecc;
    // The engine's record says which values it takes.
    CcDMCode check;
    if (moduleSize) {
        if (!check.SetMinModuleSize(*moduleSize))
            throw py::value_error("module_size is a number of pixels from 2 to 100, not "
                                  + std::to_string(*moduleSize));
        s.moduleSize = *moduleSize;
    }
    if (rows.has_value() != columns.has_value())
        throw py::value_error("give rows and columns together (or neither, to find the size)");
    if (rows) {
        if (!check.SetSize(*rows, *columns))
            throw py::value_error("there is no Data Matrix symbol of " + std::to_string(*rows) + " rows and "
                                  + std::to_string(*columns) + " columns");
        s.rows = *rows;
        s.columns = *columns;
    }
    if (roi) {
        const auto [left, top, right, bottom] = *roi;
        request.roi = CRect{left, top, right, bottom};
    }
    return request;
}

// Raises the Python exception that fits a file that could not be loaded.
[[noreturn]] void ThrowLoadError(const std::string& path, int code, const QString& reason)
{
    const std::string why = reason.toStdString();
    PyObject* type = PyExc_ValueError;
    if (code == dorvane::kLoadOutOfMemory)
        type = PyExc_MemoryError;
    else if (why == "no such file")
        type = PyExc_FileNotFoundError;
    else if (why == "permission denied")
        type = PyExc_PermissionError;
    PyErr_SetString(type, (path + ": " + why).c_str());
    throw py::error_already_set();
}

std::vector<Symbol> ReadArray(py::buffer pixels, const ReadRequest& request)
{
    const py::buffer_info info = pixels.request();
    PictureView view = ViewOfBuffer(info);
    if (request.roi)
        CheckRoi(*request.roi, view.width, view.height);
    const py::gil_scoped_release unlocked;
    return ReadPicture(view, request);
}

std::vector<Symbol> ReadFile(py::bytes path, const ReadRequest& request)
{
    const std::string name = path;
    dorvane::DibImage image;
    QString reason;
    int code = 0;
    {
        const py::gil_scoped_release unlocked;
        code = dorvane::LoadImageFile(QFile::decodeName(QByteArray::fromStdString(name)), image, &reason);
    }
    if (code != dorvane::kLoadOk)
        ThrowLoadError(name, code, reason);
    CheckPictureSize(image.width, image.height);
    if (request.roi)
        CheckRoi(*request.roi, image.width, image.height);
    const py::gil_scoped_release unlocked;
    return ReadPicture(image, request);
}

// A read function with the reader's options as keywords.
template <typename Input>
void DefineRead(py::module_& m, const char* name, const char* input,
                std::vector<Symbol> (*read)(Input, const ReadRequest&), const char* doc)
{
    m.def(
        name,
        [read](Input in, int effort, int timeoutMs, bool tryHarder, std::optional<int> moduleSize,
               std::optional<int> rows, std::optional<int> columns, bool mirror, bool ecc, std::optional<Roi> roi) {
            return read(in, MakeRequest(effort, timeoutMs, tryHarder, moduleSize, rows, columns, mirror, ecc, roi));
        },
        py::arg(input), py::kw_only(), py::arg("effort") = 2, py::arg("timeout_ms") = 1000,
        py::arg("try_harder") = false, py::arg("module_size") = py::none(), py::arg("rows") = py::none(),
        py::arg("columns") = py::none(), py::arg("mirror") = false, py::arg("ecc") = true,
        py::arg("roi") = py::none(), doc);
}

std::string Repr(const Symbol& s)
{
    std::string text = py::repr(py::str(s.text));
    char geometry[160];
    std::snprintf(geometry, sizeof geometry, "size=(%d, %d), corners=((%d, %d), (%d, %d), (%d, %d), (%d, %d))",
                  s.rows, s.columns, s.corners[0][0], s.corners[0][1], s.corners[1][0], s.corners[1][1],
                  s.corners[2][0], s.corners[2][1], s.corners[3][0], s.corners[3][1]);
    return "Symbol(text=" + text + ", " + geometry + ")";
}

py::tuple Corners(const Symbol& s)
{
    return py::make_tuple(py::make_tuple(s.corners[0][0], s.corners[0][1]),
                          py::make_tuple(s.corners[1][0], s.corners[1][1]),
                          py::make_tuple(s.corners[2][0], s.corners[2][1]),
                          py::make_tuple(s.corners[3][0], s.corners[3][1]));
}

}  // namespace

PYBIND11_MODULE(_dorvane, m)
{
    m.doc() = "Reads Data Matrix ECC200 symbols in pictures (the extension behind the package dorvane).";

    py::class_<StructuredAppend>(m, "StructuredAppend",
                                 "Where a symbol stands in a structured-append set of up to 16 symbols.")
        .def_readonly("position", &StructuredAppend::position, "Position in the set, from 1.")
        .def_readonly("total", &StructuredAppend::total, "Number of symbols in the set.")
        .def_readonly("file_id", &StructuredAppend::fileId, "The set's file identification, same in every symbol.")
        .def("__repr__", [](const StructuredAppend& a) {
            return "StructuredAppend(position=" + std::to_string(a.position) + ", total=" + std::to_string(a.total)
                   + ", file_id=" + std::to_string(a.fileId) + ")";
        });

    py::class_<Symbol>(m, "Symbol", "A Data Matrix symbol read in a picture.")
        .def_property_readonly("text", [](const Symbol& s) { return py::str(s.text); },
                               "The decoded message as text: ISO 8859-1 unless the symbol announces another "
                               "character set (ECI); without the symbology identifier and ECI designators.")
        .def_property_readonly("bytes", [](const Symbol& s) { return py::bytes(s.bytes); },
                               "The decoded bytes as the reader gives them: symbology identifier (]d2...) first "
                               "when there is one, ECI designators as \\\\NNNNNN, FNC1 as GS (0x1D).")
        .def_property_readonly("symbology_identifier",
                               [](const Symbol& s) -> py::object {
                                   if (s.symbologyIdentifier.empty())
                                       return py::none();
                                   return py::str(s.symbologyIdentifier);
                               },
                               "\"]d2\" (GS1: FNC1 first), \"]d3\" (FNC1 second), \"]d4\" to \"]d6\" (with an ECI), "
                               "or None.")
        .def_property_readonly("size", [](const Symbol& s) { return py::make_tuple(s.rows, s.columns); },
                               "(rows, columns) of modules.")
        .def_property_readonly("corners", &Corners,
                               "Four (x, y) pixel positions, y down from the top row: the far end of the solid "
                               "column, the corner of the L, the far end of the solid row, the corner of the two "
                               "dashed sides.")
        .def_readonly("angle", &Symbol::angle, "Rotation in degrees, counterclockwise as seen, 0 to 360.")
        .def_property_readonly("module_size",
                               [](const Symbol& s) { return py::make_tuple(s.moduleSizeX, s.moduleSizeY); },
                               "(along the solid row, along the solid column): module pitch in pixels.")
        .def_readonly("error_count", &Symbol::errorCount, "Codeword errors corrected.")
        .def_readonly("structured_append", &Symbol::structuredAppend,
                      "The symbol's place in a structured-append set, or None.")
        .def_readonly("status", &Symbol::status, "The reader's status code of the read.")
        .def_readonly("report", &Symbol::report, "The reader's status message of the read.")
        .def_readonly("read_time", &Symbol::readTime,
                      "Seconds the reader took over the picture (the same for every symbol of one read).")
        .def("__repr__", &Repr);

    DefineRead<py::buffer>(m, "read_array", "pixels", &ReadArray,
                           "Reads every symbol in a uint8 buffer of shape (height, width) or (height, width, 3 or 4).");
    DefineRead<py::bytes>(m, "read_file", "path", &ReadFile,
                          "Reads every symbol in an image file (path as bytes), loaded as dmread loads it.");

    m.def(
        "expand_inputs",
        [](const std::vector<py::bytes>& arguments, bool recursive) {
            std::vector<std::string> list(arguments.begin(), arguments.end());
            std::vector<py::tuple> items;
            for (const PathItem& item : ExpandPaths(list, recursive))
                items.push_back(py::make_tuple(py::bytes(item.path), py::str(item.error)));
            return items;
        },
        py::arg("arguments"), py::arg("recursive") = false,
        "The (path, error) items dmread reads for its FILE and DIR arguments, in order.");

    m.def(
        "report_files",
        [](const std::vector<std::tuple<py::bytes, std::string>>& items, bool prefix, bool tryHarder) {
            std::vector<PathItem> list;
            for (const auto& [path, error] : items)
                list.push_back({std::string(path), error});
            std::vector<FileReport> reports;
            {
                const py::gil_scoped_release unlocked;
                reports = ReportFiles(list, prefix, tryHarder);
            }
            std::vector<py::tuple> out;
            for (const FileReport& r : reports)
                out.push_back(py::make_tuple(r.loaded, r.decoded, py::bytes(r.jsonLines), py::bytes(r.csvLine),
                                             py::bytes(r.textLines)));
            return out;
        },
        py::arg("items"), py::arg("prefix") = true, py::arg("try_harder") = false,
        "Reads (path, error) items as dmread does; for each: (loaded, decoded, JSON lines (one per symbol, "
        "or one for a file without a read), results file line, text lines (one per symbol)), as dmread writes "
        "them.");
}
