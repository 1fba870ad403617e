// A grid of on/off modules, row 0 at the top, column 0 at the left, as a
// symbol is drawn in its standard orientation (finder L along the left and
// bottom). "On" is the module printed in the foreground colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dmtest {

struct ModuleMatrix {
    int rows = 0;
    int columns = 0;
    std::vector<std::uint8_t> cells;   // row-major, 1 = on, 0 = off

    ModuleMatrix() = default;
    ModuleMatrix(int rowCount, int columnCount)
        : rows(rowCount), columns(columnCount),
          cells(static_cast<size_t>(rowCount) * static_cast<size_t>(columnCount), 0)
    {
    }

    bool At(int row, int column) const { return cells[Index(row, column)] != 0; }
    void Set(int row, int column, bool on) { cells[Index(row, column)] = on ? 1 : 0; }
    void Flip(int row, int column) { cells[Index(row, column)] ^= 1; }

    bool operator==(const ModuleMatrix&) const = default;

private:
    size_t Index(int row, int column) const
    {
        return static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
    }
};

// One text line per row, '#' for on and '.' for off: readable in a failed assertion.
std::string ToText(const ModuleMatrix& matrix);

}  // namespace dmtest
