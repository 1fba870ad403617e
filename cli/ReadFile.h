// dmread's read of one file: its bytes, the picture decoded from them (Qt's
// image readers) under the pixel budget, and the read library's read of it.
#pragma once

#include <string>

#include "Inputs.h"
#include "PixelBudget.h"
#include "ReadOptions.h"
#include "Reader.h"
#include "Symbol.h"

// The file (or standard input, "-") read with one reader: the time limit
// counts from before the file is loaded; its pixels are taken from the
// budget (when given) before they are decoded and given back after the read.
dorvane::FileResult ReadFile(dorvane::Reader& reader, const std::string& path, const dorvane::ReadOptions& options,
                             dorvane::PixelBudget* budget);

// One item of the list: the file read, or the reason there is nothing to read.
dorvane::FileResult ReadItem(dorvane::Reader& reader, const InputItem& item, const dorvane::ReadOptions& options,
                             dorvane::PixelBudget* budget);
