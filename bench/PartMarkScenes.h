// Pictures of direct part marks for photoclasses: a symbol peened, etched or
// dotted by ink-jet onto a textured surface, one per picture, from the test
// renderer (tests/support/PartMarkRenderer).
#pragma once

#include <random>
#include <string>

#include "support/PixelBuffer.h"

namespace dmbench {

enum class MarkClass {
    PeenLargeDots,     // dot peen, dots of 70-95 % of the pitch, machined ground, good contrast
    PeenSmallDots,     // dot peen, dots of 45-70 % of the pitch
    PeenGlare,         // dot peen on cast or blasted metal with glare and scratches across
    EtchedLowContrast, // square etched modules with gaps, 18-80 grey levels of contrast
    InkJet,            // ink-jet dots on cardboard or plastic, touching or not
};

struct MarkScene {
    dmtest::PixelBuffer bytes;
    std::string text;
    std::string description;
};

MarkScene PaintMarkScene(std::mt19937& rng, MarkClass kind);

}  // namespace dmbench
