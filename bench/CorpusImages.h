// The sample corpus as bench pictures: every NAME.png under the folder (one
// level of subfolders), decoded to 8-bit grey before any timing, with the
// expected message from NAME.txt or NAME.bin.
#pragma once

#include <string>
#include <vector>

#include "BenchImage.h"

namespace dmbench {

// Empty when the folder is missing or the program was built without Qt.
std::vector<BenchImage> LoadCorpus(const std::string& folder);

}  // namespace dmbench
