// What a read gives: each symbol as a value in the picture's own coordinates
// (x to the right, y down from the top row, whatever attempt read it), and
// the picture's read as a whole.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "BatchResultsFile.h"

namespace dorvane {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct StructuredAppend {
    int position = 0;       // 1 to total
    int total = 0;
    int fileId = 0;
    bool operator==(const StructuredAppend&) const = default;
};

struct Symbol {
    std::string bytes;                 // the engine's text: identifier and ECI designators included
    std::string text;                  // the message as UTF-8, per ECI, no identifier
    std::string symbologyIdentifier;   // "]d1" for plain data, "]d2" GS1 ...
    int rows = 0;
    int columns = 0;
    // The corners in the engine's order (corners[1] is the corner of the L),
    // in picture coordinates, y down.
    std::array<Point, 4> corners{};
    double angle = 0.0;                // degrees counterclockwise as seen, [0, 360)
    double moduleWidth = 0.0;          // pixels of the picture
    double moduleHeight = 0.0;
    int errorCount = 0;
    std::optional<StructuredAppend> structuredAppend;
    bool verified = false;             // error correction confirmed the text
    std::string checked;               // what confirmed it, in words (Acceptance)
    bool mirrored = false;             // read in the mirrored picture
    int status = 0;                    // the engine's status code
    int progress = 0;
    int flags = 0;                     // the engine's answer for the read
    int fnc1 = -1;                     // the engine's modifier: -1 none, 2/3 FNC1, 4 to 6 ECI
    std::string report;                // ReportError()
    ReadFigures figures;               // the results file's numbers, as the engine's record gives them
    bool operator==(const Symbol&) const = default;
};

// The read of one picture.
struct ReadResult {
    std::vector<Symbol> symbols;       // in the order found; empty when nothing was read
    int width = 0;                     // the picture as given
    int height = 0;
    int bitsPerPixel = 0;
    std::string attempt;               // the attempt that read it ("as given", "enlarged" ...)
    int attempts = 0;                  // attempts made
    bool timedOut = false;             // the time limit ended the attempts early
    double readTime = 0.0;             // seconds, every attempt
    int zoom = 1;                      // of the attempt reported
    int margin = 0;
    std::string warning;               // something the user should know (the region was clipped ...)
    // When nothing was read: why, and the engine's record of the failed read.
    std::string failure;               // empty when a symbol was read
    std::string refusal;               // a read the engine reported that does not count, and why
    int status = 0;
    int progress = 0;
    int flags = 0;
    std::string report;
    ReadFigures figures;               // module size and angle zero

    bool Decoded() const { return !symbols.empty(); }
};

// The result of reading one file (or standard input, "-").
struct FileResult {
    std::string path;                  // as the system spells it
    bool loaded = false;
    std::string loadError;             // why the file gave no picture
    ReadResult read;
};

}  // namespace dorvane
