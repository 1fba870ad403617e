// The batch results file: one comma-separated line per image, no header line,
// each line ended by CR LF. dmread and the desktop program both write it here,
// so the two produce identical files for identical results.
//
// A read image with its decoded text:
//   "FOLDER","FILE",Result , "TEXT",Module Size , (6x6),Read Time , 0.012,
//   Angle , 1.6,Error bits corrected , 0,Module Size , 6,Contrast , 20,
// (one line; "Result , No Read" when nothing was decoded), and for an image
// that was not read or could not be loaded only:
//   "FOLDER","FILE",
//
// Each item text is the "Name = value" line the batch shows, with every "="
// written as ",". Quoting follows the usual comma-separated rules so that any
// CSV reader gets the fields back: a double quote inside the folder, the file
// name or the decoded text is doubled, and when the decoded text holds a
// double quote, a comma or a line break its whole field (blank and quotes
// included) is put in quotes. The decoded text keeps its "=" signs; other
// bytes are written as they are.
#pragma once

#include <optional>
#include <string>
#include <vector>


namespace dorvane {

// The numbers of one read, as the engine's record gives them.
struct ReadFigures {
    int moduleSizeX = 0;     // module pitch in thousandths of a pixel (GetModuleSize().cx)
    int moduleSizeY = 0;     // (GetModuleSize().cy)
    double readTime = 0.0;   // seconds (GetExecTime)
    double angle = 0.0;      // radians (GetAngle)
    int errorCount = 0;      // GetErrorCount
    int minModuleSize = 0;   // the minimum module size parameter (GetMinModuleSize)
    int contrast = 0;        // the edge threshold parameter (GetContrast)

    // The same read: every figure but the time it took, which is how long,
    // not what, was read.
    bool operator==(const ReadFigures& o) const
    {
        return moduleSizeX == o.moduleSizeX && moduleSizeY == o.moduleSizeY && angle == o.angle
               && errorCount == o.errorCount && minModuleSize == o.minModuleSize && contrast == o.contrast;
    }
};

// The six detail lines shown under a result, in order:
// "Module Size = (6x6)", "Read Time = 0.012", "Angle = 1.6",
// "Error bits corrected = 0", "Module Size = 6", "Contrast = 20".
// Numbers are formatted the same whatever the program's locale.
std::vector<std::string> DetailLines(const ReadFigures& figures);

// One result under an image: the decoded text (absent: no read) and its details.
struct BatchResult {
    std::optional<std::string> text;       // bytes as decoded
    std::vector<std::string> details;      // "Name = value" lines, usually DetailLines()

    // The result's own line: "Result = \"TEXT\"" or "Result = No Read".
    std::string ResultLine() const;
};

// Makes the result of a read: a non-empty text counts as decoded. A no-read
// gives its module size and angle as zero (the engine's record may still hold
// those of an earlier picture); its time, error count and parameters are its own.
BatchResult MakeBatchResult(const std::string& decodedText, const ReadFigures& figures);

struct BatchEntry {
    std::string folder;                    // as shown, e.g. "/data/scans" or "/data/one/"
    std::string file;                      // file name within the folder
    std::vector<BatchResult> results;      // empty: not read, or could not be loaded
};

// One line of the file, CR LF included.
std::string FormatBatchLine(const BatchEntry& entry);

// The whole file's contents.
std::string FormatBatchResults(const std::vector<BatchEntry>& entries);

// Writes the entries to the file at path through a temporary file renamed
// over it (ResultsFile.h; check the target with CheckResultsTarget first).
// Answers false with a reason, the file as it was, when it cannot be written.
bool WriteBatchResultsFile(const std::string& path, const std::vector<BatchEntry>& entries,
                           std::string* reason = nullptr);

}  // namespace dorvane
