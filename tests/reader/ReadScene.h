// Reads a rendered picture through the public interface: packs it as an
// 8-bit view and runs CcDMRead with the given effort and settings.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DMReader.h"
#include "support/GreyImage.h"
#include "support/PixelBuffer.h"

namespace readtest {

struct ReadSettings {
    int effort = 2;
    bool strict = false;
    int rows = 0;      // with columns: a forced size
    int columns = 0;
    int bitsPerPixel = 8;
};

struct SceneRead {
    int flags = 0;
    std::string text;                                   // of the first symbol
    std::vector<std::string> texts;                     // every symbol (ReadAll)
};

// Read (one symbol), or ReadAll when `all`.
SceneRead ReadScene(const dmtest::GreyImage& image, const ReadSettings& settings, bool all = false);

}  // namespace readtest
