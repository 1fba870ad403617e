// The read library's results as plain Python values (dicts, tuples, bytes),
// which the package turns into its Symbol and ReadResult types, and the
// options of one read made from Python keywords through the one option table.
#pragma once

#include <pybind11/pybind11.h>

#include "ReadOptions.h"
#include "Symbol.h"

namespace dorvane::python {

// The reader options from a dict of keyword values, each named as in
// OptionTable() and checked against its range (and rows with columns against
// the symbol sizes): pybind11::value_error naming the keyword otherwise.
// Options not in the dict keep the table's defaults.
ReadOptions OptionsFrom(const pybind11::dict& values);

// One symbol as a dict of the package's Symbol fields.
pybind11::dict SymbolFields(const Symbol& symbol);

// The read of a picture: a dict of the package's ReadResult fields with
// "symbols" a list of SymbolFields.
pybind11::dict ResultFields(const ReadResult& result);

}  // namespace dorvane::python
