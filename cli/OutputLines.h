// What dmread writes for one read image, shared with the Python module's
// batch run so that both write the same bytes: the plain text line, the batch
// results file entry (the --json record is in JsonReport.h).
#pragma once

#include <string>

#include "BatchResultsFile.h"
#include "ImageRead.h"

// The --json lines of an image, newlines included: one object for each
// symbol read, or one for an image without a read.
std::string JsonLines(const ReadOutcome& outcome);

// The lines printed for a decoded image, one for each symbol read: its text,
// after "PATH: " when several images are read (prefix), as UTF-8 with
// control characters made visible, ended by a newline. Empty when nothing
// was decoded.
std::string TextLines(const ReadOutcome& outcome, bool prefix);

// The batch results file entry of an image: folder, file name and its
// results, one for each symbol read (the file's layout holds several results
// on an image's line, as the desktop program's tree holds several result
// items under a file), "No Read" when none was, none when the image could
// not be loaded.
dorvane::BatchEntry CsvEntry(const ReadOutcome& outcome);
