/*
 * Turns status and progress codes into their fixed texts, and joins one of each into the report
 * line a record answers.
 */
#include "StatusCodes.h"

#include <cstdio>

namespace dm {

// The index is id minus kNoErrors: 138 gives entry 8, Read timed out; 0, the not-yet-set status,
// and anything past 154 give nullptr.
const char* MessageText(int id)
{
    // Identifiers 130..154 share one table; the spelling of every entry is part of
    // the interface, including the historic "symobol" of 141.
    static constexpr const char* kTexts[] = {
        "No errors",
        "Memory could not be allocated",
        "Too many errors to correct",
        "Invalid data detected while decoding encodation",
        "Invalid number of modules detected",
        "Error while scanning for the code",
        "ROI or image is too small",
        "ROI is not a supported type",
        "Read timed out",
        "No code found",
        "Invalid structured append set data",
        "New symobol does not match structured append file ID",
        "Module size error",
        "Duplicate structured append code",
        "Structured append set size does not match",
        "No edges found",
        "Initial edge found",
        "Vertical edge of L found",
        "Other edges of code found",
        "Size of pitch modules found",
        "Valid sized symbol found",
        "Module states sampled",
        "Byte data extracted",
        "Error correction successful",
        "Data decoded",
    };
    constexpr int first = kNoErrors;
    // 25 entries, the 15 status and 10 progress codes, so ids 130 to 154 are covered.
    constexpr int count = static_cast<int>(sizeof(kTexts) / sizeof(kTexts[0]));
    if (id < first || id >= first + count)
        return nullptr;
    return kTexts[id - first];
}

std::string ReportText(int status, int progress)
{
    // Both buffers are local, so records on different threads never share them.
    char statusText[1024];
    char progressText[1024];
    const char* s = MessageText(status);
    const char* p = MessageText(progress);
    // snprintf cuts at 1023 characters and always terminates; an id without text gets a fallback
    // word instead.
    std::snprintf(statusText, sizeof statusText, "%s", s ? s : "Unknown error");
    std::snprintf(progressText, sizeof progressText, "%s", p ? p : "Unknown progress");
    // Status 139 with progress 146 gives No code found [Initial edge found].
    return std::string(statusText) + " [" + progressText + "]";
}

}  // namespace dm
