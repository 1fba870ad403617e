/*
 * Turns Python keyword dicts into ReadOptions through the option table, and a ReadResult with its
 * symbols into nested dicts for the package. Options are checked one keyword at a time, then rows
 * with columns as a pair once every keyword is in. ResultFields builds each symbol's dict with
 * SymbolFields and then adds the whole read's time to it.
 */
#include "Results.h"

#include <pybind11/stl.h>

#include <string>

#include "Gs1Text.h"

namespace py = pybind11;

namespace dorvane::python {

ReadOptions OptionsFrom(const py::dict& values)
{
    ReadOptions options;
    // Keywords are applied in dict order; an unknown name raises TypeError before its value is
    // looked at.
    for (const auto& [key, value] : values) {
        const std::string name = py::str(key);
        const OptionRow* row = FindOption(name);
        if (!row)
            throw py::type_error("there is no reader option '" + name + "'");
        // A value pybind11 cannot turn into an integer makes this cast throw its cast error.
        const long long v = value.cast<long long>();
        if (const std::string why = CheckValue(*row, v); !why.empty())
            throw py::value_error(name + ": " + why);
        row->set(options, v);
    }
    // The pair is checked only after the loop, so it is judged on its final values whichever order
    // the keywords came in; options left out are checked at their defaults.
    if (const std::string why = CheckSize(options.rows, options.columns); !why.empty())
        throw py::value_error("rows=" + std::to_string(options.rows) + ", columns=" + std::to_string(options.columns)
                              + ": " + why);
    return options;
}

py::dict SymbolFields(const Symbol& s)
{
    py::dict d;
    d["text"] = py::str(s.text);
    d["bytes"] = py::bytes(s.bytes);
    d["symbology_identifier"] = s.symbologyIdentifier;
    d["size"] = py::make_tuple(s.rows, s.columns);
    py::list corners;
    for (const Point& p : s.corners)
        corners.append(py::make_tuple(p.x, p.y));
    d["corners"] = corners;
    d["angle"] = s.angle;
    d["module_size"] = py::make_tuple(s.moduleWidth, s.moduleHeight);
    d["error_count"] = s.errorCount;
    if (s.structuredAppend)
        d["structured_append"] = py::make_tuple(s.structuredAppend->position, s.structuredAppend->total,
                                                s.structuredAppend->fileId);
    else
        d["structured_append"] = py::none();
    d["verified"] = s.verified;
    d["checked"] = s.checked;
    d["mirrored"] = s.mirrored;
    // The GS1 form only for GS1 symbols whose data split into AIs.
    std::optional<std::string> hri;
    // Only a "]d2" identifier is tried; an empty answer from Gs1HumanReadable also gives None.
    if (s.symbologyIdentifier == "]d2")
        hri = Gs1HumanReadable(s.text);
    // Both branches are wrapped as py::object so the conditional has one type.
    d["gs1_hri"] = hri ? py::object(py::str(*hri)) : py::object(py::none());
    d["fnc1"] = s.fnc1;
    d["status"] = s.status;
    d["report"] = py::str(s.report);
    return d;
}

py::dict ResultFields(const ReadResult& r)
{
    py::dict d;
    py::list symbols;
    for (const Symbol& s : r.symbols) {
        py::dict fields = SymbolFields(s);
        // Every symbol gets the whole picture's read time, not a time of its own.
        fields["read_time"] = r.readTime;
        symbols.append(fields);
    }
    d["symbols"] = symbols;
    d["width"] = r.width;
    d["height"] = r.height;
    d["attempt"] = r.attempt;
    d["attempts"] = r.attempts;
    d["timed_out"] = r.timedOut;
    d["read_time"] = r.readTime;
    d["warning"] = r.warning;
    d["failure"] = r.failure;
    d["refusal"] = r.refusal;
    return d;
}

}  // namespace dorvane::python
