// Pictures with no readable symbol, made from a seed: the traps a reader must
// never turn into a text. Random module fields inside real symbol frames
// (finder L and timing pattern of every size, the extension sizes too),
// symbols damaged beyond what their error correction repairs, and clutter
// (block textures, text-like glyph lines, grids, checkerboards, symbols
// partly cut off or covered).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/GreyImage.h"

namespace dmtest {

enum class TrapKind { RandomField, DamagedSymbol, Texture, TextLines, Grid, Checkerboard, PartialSymbol };
constexpr int kTrapKindCount = 7;
const char* TrapKindName(TrapKind kind);

struct TrapScene {
    std::uint32_t seed = 0;
    TrapKind kind = TrapKind::RandomField;
    std::string description;   // what was painted, for a report
    GreyImage image;
    // The message of the symbol the trap was made from (damaged or partial
    // symbols); empty when the picture never held one. Reading exactly this
    // text is no wrong read, but it counts apart: the damage was meant to be
    // beyond repair.
    std::string original;
};

// Seed s makes kind s mod kTrapKindCount; the same seed, the same picture.
TrapScene MakeTrapScene(std::uint32_t seed);

// What one reader made of a run of traps.
struct TrapTally {
    long pictures = 0;
    long read = 0;                // pictures with any text reported
    long wrong = 0;               // texts that are not the original message
    long readDespiteDamage = 0;   // texts equal to the damaged symbol's message
    std::vector<std::string> wrongCases;   // "seed kind description: text"

    void Add(const TrapScene& scene, const std::vector<std::string>& texts);
    void Merge(const TrapTally& other);
};

}  // namespace dmtest
