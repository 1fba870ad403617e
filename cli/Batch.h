// Reads a list of images on N threads, one reader per thread, and hands every
// result to the caller on the calling thread in the input order.
#pragma once

#include <functional>
#include <vector>

#include "Inputs.h"
#include "PixelBudget.h"
#include "ReadOptions.h"
#include "Symbol.h"

// deliver answers false to stop the run: images not yet started are not read.
void ReadAll(const std::vector<InputItem>& items, const dorvane::ReadOptions& options, int threads,
             dorvane::PixelBudget* budget, const std::function<bool(size_t index, const dorvane::FileResult&)>& deliver);
