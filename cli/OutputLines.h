// What dmread writes for one read image, shared with the Python module's
// batch run so that both write the same bytes: the plain text line, the batch
// results file entry and the file name as bytes (the --json record is in
// JsonReport.h).
#pragma once

#include <QString>

#include <string>

#include "BatchResultsFile.h"
#include "ImageRead.h"

// A path as the bytes of the file system's encoding.
std::string PathBytes(const QString& path);

// The --json line of an image, newline included.
std::string JsonLine(const ReadOutcome& outcome);

// The line printed for a decoded image: its text, after "PATH: " when several
// images are read (prefix), ended by a newline. Empty when nothing was decoded.
std::string TextLine(const ReadOutcome& outcome, bool prefix);

// The batch results file entry of an image: folder, file name and its result
// (none when the image could not be loaded).
dorvane::BatchEntry CsvEntry(const ReadOutcome& outcome);
