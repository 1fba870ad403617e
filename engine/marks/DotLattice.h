// A part mark redrawn from its dots: the dots' centres fitted to one square
// lattice (a pitch and a turn, the modules of a Data Matrix symbol are square)
// and every lattice cell that holds a dot painted as a whole module. What is
// off the lattice goes: the pores of cast metal and the grain beside the
// symbol, a scratch (no dot stands out of its ring along a line), and glare
// (each dot is judged against its own ring). The detector then traces the
// outline of a clean symbol; the modules are read on the picture itself.
#pragma once

#include <cstdint>
#include <vector>

namespace dorvane::marks {

struct LatticeWork {
    std::vector<std::uint8_t> smooth;
    std::vector<std::uint16_t> across;     // sums of three along the rows
    std::vector<int> dots;                 // x, y pairs
    std::vector<int> rowStart;             // per row, the index of its first dot
    std::vector<int> cellOfDot;            // lattice column, row pairs per dot
    std::vector<std::uint8_t> cells;       // occupied lattice cells of the symbol
};

// A part of the picture, top row first: columns left to right - 1, rows top
// to bottom - 1.
struct LatticeCut {
    int left = 0, top = 0, right = 0, bottom = 0;
    double pitch = 0;   // the fitted lattice's, pixels per module
};

// The dots of `pixels` (width x rows, top row first), darker (`darkMarks`) or
// lighter than their ring by `contrast` grey levels, redrawn into `out` as
// modules of the ink's colour on ground: false when too few dots share one
// lattice (fewer than 20), and `out` is then not written. With `cut`, only
// the part holding the symbol's cells and a quiet zone of a few modules
// around them is drawn (all the rest is ground), `out` that part's size and
// `cut` where it lies: the detector need not scan the empty ground.
bool RedrawLattice(const std::uint8_t* pixels, int width, int rows, bool darkMarks, int contrast,
                   std::vector<std::uint8_t>& out, LatticeWork& work, LatticeCut* cut = nullptr);

}  // namespace dorvane::marks
