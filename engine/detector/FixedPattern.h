// The modules every symbol shows whatever its data: each data region is
// framed by a solid column on its left, a solid row at its bottom, and
// alternating modules along its top row and right column, starting dark at
// the solid sides. Several regions repeat the frame side by side.
#pragma once

namespace dorvane::detector {

// 1 for a dark module, 0 for a light one, -1 for data; (row, column) within
// a region of blockRows x blockColumns modules including its frame, row 0 at
// the top.
inline int FixedModule(int row, int column, int blockRows, int blockColumns)
{
    if (row == blockRows - 1 || column == 0)
        return 1;
    if (row == 0)
        return column % 2 == 0 ? 1 : 0;
    if (column == blockColumns - 1)
        return (blockRows - 1 - row) % 2 == 0 ? 1 : 0;
    return -1;
}

}  // namespace dorvane::detector
