/*
 * Gives the Python module dmread's input expansion and per-file reports in std::string form.
 * ExpandPaths turns each expanded input's error into UTF-8. ReportFiles reads every item with one
 * Reader kept across all files and formats each result with dmread's own line writers.
 */
#include "BatchLines.h"

#include <QString>

#include "BatchResultsFile.h"
#include "Inputs.h"
#include "OutputLines.h"
#include "ReadFile.h"
#include "Reader.h"

namespace dorvane::python {

std::vector<PathItem> ExpandPaths(const std::vector<std::string>& arguments, bool recursive)
{
    std::vector<PathItem> items;
    for (const InputItem& item : ExpandInputs(arguments, recursive))
        items.push_back({item.path, item.error.toStdString()});
    return items;
}

std::vector<FileReport> ReportFiles(const std::vector<PathItem>& items, bool prefix, bool tryHarder)
{
    Reader reader;
    ReadOptions options;
    options.tryHarder = tryHarder;
    // Try-harder runs replace the default timeout with kTryHarderTimeout.
    if (tryHarder)
        options.timeout = kTryHarderTimeout;
    std::vector<FileReport> reports;
    for (const PathItem& item : items) {
        // The error goes back to a QString so ReadItem sees the input as dmread's expansion made
        // it.
        const InputItem input{item.path, QString::fromStdString(item.error)};
        const FileResult f = ReadItem(reader, input, options, nullptr);
        // decoded is true only for a file that also loaded.
        reports.push_back({f.loaded, f.loaded && f.read.Decoded(), JsonLines(f), FormatBatchLine(CsvEntry(f)),
                           TextLines(f, prefix)});
    }
    return reports;
}

}  // namespace dorvane::python
