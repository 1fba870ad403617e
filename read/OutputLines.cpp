/*
 * Turns one FileResult into what each output form writes: JSON lines through JsonRecord, plain
 * lines through PrintableName and PrintableLine, a batch entry through MakeBatchResult, and the
 * line for standard error.
 */
#include "OutputLines.h"

#include <filesystem>

#include "FileNames.h"
#include "JsonReport.h"
#include "PlainText.h"
#include "TextCharset.h"

namespace dorvane {

std::string JsonLines(const FileResult& file)
{
    // A file that failed to load or decoded nothing still gets exactly one record, with a null
    // symbol.
    if (!file.loaded || !file.read.Decoded())
        return JsonRecord(file, nullptr) + "\n";
    std::string lines;
    for (const Symbol& s : file.read.symbols)
        lines += JsonRecord(file, &s) + "\n";
    return lines;
}

std::string TextLines(const FileResult& file, bool prefix)
{
    std::string lines;
    for (const Symbol& s : file.read.symbols) {
        lines += (prefix ? PrintableName(file.path) + ": " : std::string()) + PrintableLine(ToUtf8(s.bytes, s.fnc1))
                 + "\n";
    }
    return lines;
}

BatchEntry CsvEntry(const FileResult& f)
{
    BatchEntry entry;
    if (f.path == kStandardInput) {
        entry.file = f.path;
    } else {
        // The normalised absolute path splits into a folder and a name without dot segments:
        // "a/../b.png" read from /data gives folder /data and file b.png. Standard input keeps "-"
        // as its file, with no folder.
        const std::filesystem::path absolute = std::filesystem::absolute(f.path).lexically_normal();
        entry.folder = absolute.parent_path().native();
        entry.file = absolute.filename().native();
    }
    if (!f.loaded)
        return entry;
    if (!f.read.Decoded()) {
        entry.results.push_back(MakeBatchResult(std::string(), f.read.figures));
        return entry;
    }
    for (const Symbol& s : f.read.symbols) {
        BatchResult result = MakeBatchResult(s.bytes, s.figures);
        if (!s.verified)
            result.details.push_back("Error correction = off");
        entry.results.push_back(std::move(result));
    }
    return entry;
}

std::string FailureLine(const FileResult& f)
{
    // The reason is taken in this order: load error, read failure, then "no symbol read". It goes
    // through PrintableName as well, since a message may quote bytes of the file.
    const std::string why = !f.loaded ? f.loadError : f.read.failure.empty() ? "no symbol read" : f.read.failure;
    return PrintableName(f.path) + ": " + PrintableName(why);
}

}  // namespace dorvane
