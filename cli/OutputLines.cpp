/*
 * Turns one image's ReadOutcome into dmread's output: JSON lines, plain text lines and a batch
 * results entry, each walking EachSymbol so that every symbol read gets its own record, line or
 * result.
 */
#include "OutputLines.h"

#include <filesystem>

#include "FileNames.h"
#include "Inputs.h"
#include "JsonReport.h"
#include "PlainText.h"
#include "TextCharset.h"

std::string JsonLines(const ReadOutcome& outcome)
{
    std::string lines;
    for (const ReadOutcome& o : EachSymbol(outcome))
        lines += JsonRecord(o, o.path) + "\n";
    return lines;
}

std::string TextLines(const ReadOutcome& outcome, bool prefix)
{
    // An image with nothing decoded yields an empty string, not a line per symbol.
    if (!outcome.decoded)
        return {};
    std::string lines;
    for (const ReadOutcome& o : EachSymbol(outcome))
        lines += (prefix ? PrintableName(o.path) + ": " : std::string())
                 + PrintableLine(dorvane::ToUtf8(o.text, o.fnc1)) + "\n";
    return lines;
}

dorvane::BatchEntry CsvEntry(const ReadOutcome& o)
{
    dorvane::BatchEntry entry;
    // Standard input has no folder: its name goes into the file field as given. Other paths are
    // made absolute and normalised so that the entry splits into a folder and a name.
    if (o.path == kStandardInput) {
        entry.file = o.path;
    } else {
        const std::filesystem::path absolute = std::filesystem::absolute(o.path).lexically_normal();
        entry.folder = absolute.parent_path().native();
        entry.file = absolute.filename().native();
    }
    if (!o.loaded)
        return entry;
    for (const ReadOutcome& symbol : EachSymbol(o)) {
        dorvane::BatchResult result =
            dorvane::MakeBatchResult(symbol.decoded ? symbol.text : std::string(), symbol.figures);
        if (symbol.decoded && !symbol.verified)
            result.details.push_back("Error correction = off");
        entry.results.push_back(std::move(result));
    }
    return entry;
}
