#include "BatchLines.h"

#include <QString>

#include "Batch.h"
#include "BatchResultsFile.h"
#include "Inputs.h"
#include "Options.h"
#include "OutputLines.h"
#include "ReaderSettings.h"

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
    ImageReadSession session;
    const ReaderSettings settings = DmreadReaderSettings();
    std::vector<FileReport> reports;
    for (const PathItem& item : items) {
        const InputItem input{item.path, QString::fromStdString(item.error)};
        const ReadOutcome outcome = ReadItem(session, input, settings, tryHarder);
        reports.push_back({outcome.loaded, outcome.decoded, JsonLines(outcome),
                           dorvane::FormatBatchLine(CsvEntry(outcome)), TextLines(outcome, prefix)});
    }
    return reports;
}

}  // namespace dorvane::python
