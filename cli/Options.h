// dmread's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ReaderSettings.h"

using dorvane::ReaderSettings;

// dmread's reader settings before any option: the best reader (effort 2,
// the detector for photographs and scans, every symbol of a picture) and
// strict reads, so that no attempt reports a text without a Reed-Solomon
// margin. The Python module's batch run starts from the same.
ReaderSettings DmreadReaderSettings();

struct CommandLine {
    std::vector<std::string> inputs;
    bool recursive = false;
    int jobs = 1;
    bool raw = false;
    bool json = false;
    std::string csvFile;
    bool force = false;             // --csv may replace an existing file that is not a results file
    bool acceptUnverified = false;  // --no-ecc reads count as read (exit 0)
    long long maxPixels = 100'000'000;   // per picture, and for all pictures decoded at once
    bool tryHarder = false;
    bool progress = true;
    ReaderSettings reader = DmreadReaderSettings();
};

// Parses argv. Answers the command line, or, when the program should stop
// (help, version, a usage error), empty with exitCode set to 0 or 2; the
// message has then already been printed.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int& exitCode);

// "LEFT,TOP,RIGHT,BOTTOM" -> rectangle; empty when malformed. The order of the
// sides is left to the caller to judge.
std::optional<CRect> ParseRoi(const std::string& text);
