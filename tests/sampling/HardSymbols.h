// Symbols drawn the way cameras and printers spoil them: tilted in
// perspective, sheared, blurred, faint, without a quiet zone, or with
// modules of two to four pixels. Each picture is fixed by its seed.
#pragma once

#include <cstdint>
#include <string>

#include "support/SymbolRenderer.h"

namespace dmtest {

enum class HardKind { Tilt, Shear, Blur, LowContrast, Borderless, SmallModules };
constexpr int kHardKindCount = 6;
const char* HardKindName(HardKind kind);

struct HardSymbol {
    HardKind kind = HardKind::Tilt;
    std::string text;        // the symbol's message (ASCII letters and digits)
    RenderedSymbol picture;  // 8-bit grey, top-down
    int minModuleSize = 2;   // a reader setting that suits the module size drawn
};

// Seed s draws kind s mod 6 with the rest of its parameters from the seed.
HardSymbol MakeHardSymbol(std::uint32_t seed);

}  // namespace dmtest
