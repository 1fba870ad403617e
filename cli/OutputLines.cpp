#include "OutputLines.h"

#include <filesystem>

#include "FileNames.h"
#include "Inputs.h"
#include "JsonReport.h"
#include "PlainText.h"
#include "TextCharset.h"

std::string JsonLine(const ReadOutcome& o)
{
    return JsonRecord(o, o.path) + "\n";
}

std::string TextLine(const ReadOutcome& o, bool prefix)
{
    if (!o.decoded)
        return {};
    return (prefix ? PrintableName(o.path) + ": " : std::string()) + PrintableLine(dorvane::ToUtf8(o.text, o.fnc1))
           + "\n";
}

dorvane::BatchEntry CsvEntry(const ReadOutcome& o)
{
    dorvane::BatchEntry entry;
    if (o.path == kStandardInput) {
        entry.file = o.path;
    } else {
        const std::filesystem::path absolute = std::filesystem::absolute(o.path).lexically_normal();
        entry.folder = absolute.parent_path().native();
        entry.file = absolute.filename().native();
    }
    if (o.loaded) {
        dorvane::BatchResult result = dorvane::MakeBatchResult(o.decoded ? o.text : std::string(), o.figures);
        if (o.decoded && !o.verified)
            result.details.push_back("Error correction = off");
        entry.results.push_back(std::move(result));
    }
    return entry;
}
