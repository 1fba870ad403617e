// The batch run's reads of image files: the list of files dmread would read
// for its arguments, and for each file the lines dmread writes about it (JSON
// line, results file line, text line), made by dmread's own code so that the
// two write the same bytes.
#pragma once

#include <string>
#include <vector>

namespace dorvane::python {

struct PathItem {
    std::string path;      // bytes, as the file system names it
    std::string error;     // UTF-8; set when the argument gives nothing to read
};

// Files as given, folders as their image files sorted by name (and their
// subfolders when recursive), as dmread expands its arguments.
std::vector<PathItem> ExpandPaths(const std::vector<std::string>& arguments, bool recursive);

struct FileReport {
    bool loaded = false;
    bool decoded = false;
    std::string jsonLines; // dmread --json's lines, one per symbol (one for no read), newlines included
    std::string csvLine;   // the results file's line (dmread --csv), CR LF included
    std::string textLines; // dmread's plain output lines, one per symbol; empty when nothing was decoded
};

// Reads the files one after the other with dmread's default reader settings
// (and its further attempts when tryHarder). prefix: the text line names the
// file, as dmread does when it reads several images. Call without the GIL.
std::vector<FileReport> ReportFiles(const std::vector<PathItem>& items, bool prefix, bool tryHarder);

}  // namespace dorvane::python
