// Pictures on which dmread must never report a wrong text: rendered symbols
// of every size, spoilt the way scans and photographs spoil them (scaled
// down to 0.25 of their size, rotated, sheared, blurred, noisy, faint, partly
// covered), and clean symbols read with a forced size that is not theirs.
// Each is read the way dmread reads it (the read library's Reader), with its defaults
// and with --try-harder; the tally counts what was read and what was wrong.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dmtest {

struct TrapTally {
    int pictures = 0;
    int read = 0;           // texts reported
    int wrong = 0;          // of those, not the symbol's message
    std::vector<std::string> wrongCases;    // "seed kind size: text"
};

// Degraded pictures of seeds first .. first + count - 1, every size in turn
// (seed s: size s mod 30, spoil s / 30 mod 7). timeout is dmread's --timeout
// per picture, in milliseconds.
TrapTally ReadDegradedPictures(std::uint32_t first, int count, bool tryHarder, int timeout);

// For every size, a clean symbol of each of `others` other sizes read with
// the size forced: any text reported is wrong.
TrapTally ReadForcedSizes(int others, bool tryHarder, int timeout);

}  // namespace dmtest
