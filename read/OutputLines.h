// What every face writes for one read file, so that all write the same bytes:
// the plain text lines, the JSON lines and the batch results file entry.
#pragma once

#include <string>

#include "BatchResultsFile.h"
#include "Symbol.h"

namespace dorvane {

// The name of standard input among the inputs.
inline constexpr const char* kStandardInput = "-";

// The JSON lines of a file, newlines included: one object for each symbol
// read, or one for a file without a read.
std::string JsonLines(const FileResult& file);

// The lines printed for a decoded file, one for each symbol read: its text,
// after "PATH: " when several images are read (prefix), as UTF-8 with
// control characters made visible, ended by a newline. Empty when nothing
// was decoded.
std::string TextLines(const FileResult& file, bool prefix);

// The batch results file entry of a file: folder, file name and its results,
// one for each symbol read, "No Read" when none was, none when the file could
// not be loaded.
BatchEntry CsvEntry(const FileResult& file);

// The line on standard error for a file without a read: "PATH: reason".
std::string FailureLine(const FileResult& file);

}  // namespace dorvane
