// dmread's command line. The reader options are made from the read library's
// table (ReadOptions.h), so that their names, defaults and ranges are the
// ones every face uses.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ReadOptions.h"

struct CommandLine {
    std::vector<std::string> inputs;
    bool recursive = false;
    int jobs = 1;
    bool raw = false;
    bool json = false;
    std::string csvFile;
    bool force = false;             // --csv may replace an existing file that is not a results file
    bool acceptUnverified = false;  // --no-ecc reads count as read (exit 0)
    bool progress = true;
    dorvane::ReadOptions reader;    // the best reader unless told otherwise
    std::vector<std::string> warnings;   // options given that have no effect, to say so
};

// Parses argv. Answers the command line, or, when the program should stop
// (help, version, a usage error), empty with exitCode set to 0 or 2; the
// message has then already been printed.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int& exitCode);

// "LEFT,TOP,RIGHT,BOTTOM" -> region; empty when malformed. The order of the
// sides is left to the caller to judge.
std::optional<dorvane::Region> ParseRoi(const std::string& text);
