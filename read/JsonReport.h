// The JSON record of a read: a single-line JSON object for each symbol read,
// or one for a picture (or file) without a read.
#pragma once

#include <string>

#include "Symbol.h"

namespace dorvane {

// Text bytes as a JSON string: the bytes are taken as ISO 8859-1 (Data
// Matrix's default character set), and every byte outside printable ASCII is
// written as a \u00XX escape, so the line stays plain ASCII and loses nothing.
std::string JsonText(const std::string& bytes);

std::string Base64(const std::string& bytes);

// The record of one symbol of the file's read, or, symbol null, of a file
// without a read. Corners are in the picture's own coordinates, y down.
std::string JsonRecord(const FileResult& file, const Symbol* symbol);

}  // namespace dorvane
