// Where --csv writes the batch results file, and how, so that no user file is
// lost: never over one of the images being read, never over a file that is
// not a results file unless --force says so, and always by writing a
// temporary file beside it and renaming it into place, so that a failed run
// leaves the old file whole.
#pragma once

#include <string>
#include <vector>

namespace dorvane {

// True when the contents are a results file as dmread and the desktop program
// write it (BatchResultsFile.h): lines of two quoted fields, a comma, the
// rest (nothing, or results starting with "Result ,"), each ended by a
// comma and CR LF. An empty file counts too.
bool LooksLikeResultsFile(const std::string& contents);

// Empty when the results may be written to path, otherwise why not. inputs
// are the paths of the images to read (compared by device and inode, so
// links and other spellings of the same file are caught; "-" is standard
// input, compared by what it is open on).
std::string CheckResultsTarget(const std::string& path, const std::vector<std::string>& inputs, bool force);

// Writes the contents through a temporary file in the same folder, renamed
// over path (over the file a link points at); the permissions of a file
// replaced are kept. Answers false with a reason, leaving path as it was.
bool WriteResultsFile(const std::string& path, const std::string& contents, std::string* reason);

}  // namespace dorvane
