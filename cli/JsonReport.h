// The --json record of one image: a single-line JSON object.
#pragma once

#include <string>

#include "ImageRead.h"

// Bytes taken as ISO 8859-1 (Data Matrix's default character set) as UTF-8.
std::string Latin1ToUtf8(const std::string& bytes);

// Text bytes as a JSON string: the bytes are taken as ISO 8859-1 (Data
// Matrix's default character set), and every byte outside printable ASCII is
// written as a \u00XX escape, so the line stays plain ASCII and loses nothing.
std::string JsonText(const std::string& bytes);

std::string Base64(const std::string& bytes);

std::string JsonRecord(const ReadOutcome& outcome, const std::string& fileName);
