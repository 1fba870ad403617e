// Reads a list of images on N threads, one engine object per thread, and hands
// every outcome to the caller on the calling thread in the input order.
#pragma once

#include <functional>
#include <vector>

#include "ImageRead.h"
#include "Inputs.h"

class PixelBudget;

// One item of the list: the image read, or the reason there is nothing to read.
ReadOutcome ReadItem(ImageReadSession& session, const InputItem& item, const ReaderSettings& settings,
                     bool tryHarder);

// deliver answers false to stop the run: images not yet started are not read.
void ReadAll(const std::vector<InputItem>& items, const ReaderSettings& settings, bool tryHarder, int threads,
             PixelBudget* budget, const std::function<bool(size_t index, const ReadOutcome&)>& deliver);
