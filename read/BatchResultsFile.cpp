#include "BatchResultsFile.h"

#include "ResultsFile.h"


#include <charconv>

namespace dorvane {

namespace {

// Fixed-point with the given number of decimals, always with a dot.
std::string Fixed(double value, int decimals)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("nan");
}

std::string DoubleQuotes(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 2);
    for (const char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out;
}

std::string ReplaceEquals(std::string text)
{
    for (char& c : text)
        if (c == '=')
            c = ',';
    return text;
}

// The decoded text's field: a blank and the text in double quotes; quoted as
// a whole when a CSV reader would otherwise split or misread it.
std::string TextField(const std::string& text)
{
    if (text.find_first_of("\",\r\n") == std::string::npos)
        return " \"" + text + "\"";
    return "\" \"\"" + DoubleQuotes(text) + "\"\"\"";
}

}  // namespace

std::vector<std::string> DetailLines(const ReadFigures& f)
{
    return {
        "Module Size = (" + std::to_string((f.moduleSizeX + 500) / 1000) + "x"
            + std::to_string((f.moduleSizeY + 500) / 1000) + ")",
        "Read Time = " + Fixed(f.readTime, 3),
        "Angle = " + Fixed(f.angle, 1),
        "Error bits corrected = " + std::to_string(f.errorCount),
        "Module Size = " + std::to_string(f.minModuleSize),
        "Contrast = " + std::to_string(f.contrast),
    };
}

std::string BatchResult::ResultLine() const
{
    return text ? "Result = \"" + *text + "\"" : std::string("Result = No Read");
}

BatchResult MakeBatchResult(const std::string& decodedText, const ReadFigures& figures)
{
    BatchResult result;
    if (!decodedText.empty()) {
        result.text = decodedText;
        result.details = DetailLines(figures);
        return result;
    }
    // The engine's record keeps the module size and angle of its last
    // successful read; a no-read must not carry another picture's figures.
    ReadFigures own = figures;
    own.moduleSizeX = own.moduleSizeY = 0;
    own.angle = 0.0;
    result.details = DetailLines(own);
    return result;
}

std::string FormatBatchLine(const BatchEntry& entry)
{
    std::string line = "\"" + DoubleQuotes(entry.folder) + "\",\"" + DoubleQuotes(entry.file) + "\",";
    for (const BatchResult& result : entry.results) {
        if (result.text)
            line += "Result ," + TextField(*result.text) + ",";
        else
            line += "Result , No Read,";
        for (const std::string& detail : result.details)
            line += ReplaceEquals(detail) + ",";
    }
    line += "\r\n";
    return line;
}

std::string FormatBatchResults(const std::vector<BatchEntry>& entries)
{
    std::string all;
    for (const BatchEntry& entry : entries)
        all += FormatBatchLine(entry);
    return all;
}

bool WriteBatchResultsFile(const std::string& path, const std::vector<BatchEntry>& entries, std::string* reason)
{
    return WriteResultsFile(path, FormatBatchResults(entries), reason);
}

}  // namespace dorvane
