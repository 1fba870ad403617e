// Byte grid, one cell per symbol module, with a transposed view that costs
// nothing and a percentile query over its cells.
#pragma once

#include "DMTypes.h"

class C2DArray {
public:
    C2DArray() = default;
    C2DArray(int width, int height);
    virtual ~C2DArray();
    C2DArray(const C2DArray&) = delete;
    C2DArray& operator=(const C2DArray&) = delete;

    // Reallocates only when the cell count grows; cells are not cleared.
    // Throws std::bad_alloc when the allocation fails (the old buffer is gone).
    int Resize(int width, int height);

    unsigned char GetAt(int x, int y) const { return data[Index(x, y)]; }
    void SetAt(int x, int y, unsigned char value) { data[Index(x, y)] = value; }
    void Fill(unsigned char value);
    void Transpose();
    CSize GetSize() const { return {width, height}; }
    // Levels below which low% and above which (100-high)% of the cells lie;
    // answers their midpoint.
    int GetLevels(int lowPercent, int highPercent, unsigned char& lowLevel, unsigned char& highLevel) const;

private:
    long Index(int x, int y) const
    {
        const int storedWidth = transposed ? height : width;
        const int storedHeight = transposed ? width : height;
        int col = transposed ? y : x;
        int row = transposed ? x : y;
        if (mirrorX)
            col = storedWidth - 1 - col;
        if (mirrorY)
            row = storedHeight - 1 - row;
        return static_cast<long>(row) * storedWidth + col;
    }

    int transposed = 0;
    int mirrorX = 0;
    int mirrorY = 0;
    unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
};
