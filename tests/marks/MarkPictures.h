// Rendered part marks for the mark tests: one symbol peened, etched or dotted
// onto a surface, with the text it holds and where its corners lie.
#pragma once

#include <array>
#include <ostream>
#include <string>

#include "support/GreyImage.h"
#include "support/Homography.h"
#include "support/ModuleMatrix.h"
#include "support/PartMarkRenderer.h"

namespace marktest {

struct MarkCase {
    const char* name;
    int sizeIndex;             // row of the size table (support/SizeAttributes.h)
    dmtest::MarkKind kind;
    double pitch;              // pixels
    double markSize;           // share of the pitch
    double degrees = 0;
    bool mirror = false;
    bool lightOnDark = false;
    dmtest::Surface surface = dmtest::Surface::Brushed;
    double contrast = 80;
    double jitter = 0.08;
    double gradient = 0;       // light falling off across the picture by this share
    double glare = 0;          // grey levels of a patch of light on the symbol's first corner
    unsigned seed = 1;
};

inline void PrintTo(const MarkCase& c, std::ostream* os)
{
    *os << c.name;
}

struct MarkPicture {
    dmtest::GreyImage image;
    std::string text;
    std::array<dmtest::Point2, 4> corners;   // image coordinates
    dmtest::ModuleMatrix modules;
};

MarkPicture PaintMarkCase(const MarkCase& c);

}  // namespace marktest
