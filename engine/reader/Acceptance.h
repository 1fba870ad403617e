// When a read is trusted beyond the classic chain: the Reed-Solomon margin
// every read of the fallback, the photo detector and strict reads must pass,
// and the test that refuses a symbol found inside a larger one.
#pragma once

#include <array>

#include "../decoding/ReadCodewords.h"
#include "../geometry/Point.h"

namespace dm::reader {

// A read is accepted only when a random word would decode as close to a
// valid codeword as this one with odds below one in 10^10. Paths that look
// at many grids give noise many chances to correct into some valid word;
// the smallest symbols, with few check codewords, would otherwise be the
// ones to give a wrong text.
constexpr double kRequiredMarginDigits = 10.0;

// Corrected, and with the margin above (symbol size `index` of the table).
bool PassesMargin(int index, const decoding::CodewordRead& read);

using Quad = std::array<geometry::PointD, 4>;

// Whether `p` lies inside the convex quadrilateral `quad` (or on its border).
bool QuadContains(const Quad& quad, const geometry::PointD& p);

// Area of a quadrilateral given in order around it.
double QuadArea(const Quad& quad);

// Located quadrilaterals that did not read, remembered during one read so
// that a small "symbol" found on the modules of a larger one is refused. A
// fixed store: no allocation during a read.
class LargerCandidates {
public:
    void Clear() { count = 0; }
    // Remembers a quadrilateral that failed with module pitch `pitch` pixels
    // (0: not measured); the oldest are kept once the store is full.
    void Remember(const Quad& quad, double pitch);
    // True when every corner of `read` lies inside a remembered quadrilateral
    // at least four times its area whose pitch, where measured, is within a
    // factor of two of `pitch`: the read is then a piece of that larger
    // symbol's modules, not a symbol of its own. Only the `first` entries
    // count: a read made later than the candidate it comes from looks only
    // at what had been located before that candidate.
    bool Encloses(const Quad& read, double pitch, int first = kCapacity) const;
    int Count() const { return count; }

    static constexpr int kCapacity = 32;

private:
    struct Entry {
        Quad quad;
        double area;
        double pitch;
    };
    std::array<Entry, kCapacity> entries{};
    int count = 0;
};

}  // namespace dm::reader
