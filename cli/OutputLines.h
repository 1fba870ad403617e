// What dmread writes for one read image, shared with the Python module's
// batch run so that both write the same bytes: the plain text line, the batch
// results file entry (the --json record is in JsonReport.h).
#pragma once

#include <string>

#include "BatchResultsFile.h"
#include "ImageRead.h"

// The --json line of an image, newline included.
std::string JsonLine(const ReadOutcome& outcome);

// The line printed for a decoded image: its text, after "PATH: " when several
// images are read (prefix), as UTF-8 with control characters made visible,
// ended by a newline. Empty when nothing was decoded.
std::string TextLine(const ReadOutcome& outcome, bool prefix);

// The batch results file entry of an image: folder, file name and its result
// (none when the image could not be loaded).
dorvane::BatchEntry CsvEntry(const ReadOutcome& outcome);
