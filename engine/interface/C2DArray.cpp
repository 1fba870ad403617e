/*
 * Owns a byte buffer read through Index, whose transposed and mirror flags remap coordinates
 * without moving cells. Resize resets those flags, and GetLevels takes percentile levels from a
 * histogram of all cells.
 */
#include "C2DArray.h"

#include <cstring>

C2DArray::C2DArray(int w, int h)
{
    Resize(w, h);
}

C2DArray::~C2DArray()
{
    delete[] data;
}

int C2DArray::Resize(int w, int h)
{
    transposed = 0;
    mirrorX = 0;
    mirrorY = 0;
    if (w < 0 || h < 0)
        w = h = 0;
    const long cells = static_cast<long>(w) * h;
    // Compared with the current width times height, not the allocation, so regrowing after a
    // shrink allocates anew.
    if (cells > static_cast<long>(width) * height || (cells > 0 && !data)) {
        delete[] data;
        data = nullptr;
        // Until the new buffer exists the view describes no cells.
        width = 0;
        height = 0;
        data = new unsigned char[cells];
    }
    width = w;
    height = h;
    return data ? 1 : 0;
}

void C2DArray::Fill(unsigned char value)
{
    if (data)
        std::memset(data, value, static_cast<size_t>(width) * height);
}

void C2DArray::Transpose()
{
    const int w = width;
    width = height;
    height = w;
    // Only the reported size swaps; Index reads the same bytes through the flag.
    transposed ^= 1;
}

int C2DArray::GetLevels(int lowPercent, int highPercent, unsigned char& lowLevel, unsigned char& highLevel) const
{
    long histogram[256] = {};
    const long total = static_cast<long>(width) * height;
    for (long i = 0; i < total; ++i)
        ++histogram[data[i]];
    // Example 100 cells at 10 and 90 percent: both targets are 10 cells, counted up from 0 and
    // down from 255. The loops stop at 255 and 0, so the levels stay bytes.
    const long lowTarget = total * lowPercent / 100;
    const long highTarget = total * (100 - highPercent) / 100;
    int low = 0;
    long count = 0;
    for (low = 0; low < 255; ++low) {
        count += histogram[low];
        if (count >= lowTarget)
            break;
    }
    int high = 255;
    count = 0;
    for (high = 255; high > 0; --high) {
        count += histogram[high];
        if (count >= highTarget)
            break;
    }
    lowLevel = static_cast<unsigned char>(low);
    highLevel = static_cast<unsigned char>(high);
    return (low + high) / 2;
}
