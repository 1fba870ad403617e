#include "SizeAttributes.h"

#include <stdexcept>

namespace dmtest {

namespace {

// Rows, columns, region rows, region columns, data and check codewords per
// block, blocks; every extension size is a single block. The tolerances are
// the engine's business and stay 0 here.
constexpr dm::SymbolAttributes kExtensionSizes[kBuilderSizeCount - kEcc200SizeCount] = {
    {8, 48, 6, 22, 18, 15, 1, 0, 0},     {8, 64, 6, 14, 24, 18, 1, 0, 0},     {8, 80, 6, 18, 32, 22, 1, 0, 0},
    {8, 96, 6, 22, 38, 28, 1, 0, 0},     {8, 120, 6, 18, 49, 32, 1, 0, 0},    {8, 144, 6, 22, 63, 36, 1, 0, 0},
    {12, 64, 10, 14, 43, 27, 1, 0, 0},   {12, 88, 10, 20, 64, 36, 1, 0, 0},   {16, 64, 14, 14, 62, 36, 1, 0, 0},
    {20, 36, 18, 16, 44, 28, 1, 0, 0},   {20, 44, 18, 20, 56, 34, 1, 0, 0},   {20, 64, 18, 14, 84, 42, 1, 0, 0},
    {22, 48, 20, 22, 72, 38, 1, 0, 0},   {24, 48, 22, 22, 80, 41, 1, 0, 0},   {24, 64, 22, 14, 108, 46, 1, 0, 0},
    {26, 40, 24, 18, 70, 38, 1, 0, 0},   {26, 48, 24, 22, 90, 42, 1, 0, 0},   {26, 64, 24, 14, 118, 50, 1, 0, 0},
};

constexpr int kIrregular = 23;   // 144 x 144: its last two blocks are one data codeword short

}  // namespace

const dm::SymbolAttributes& Attributes(int sizeIndex)
{
    if (sizeIndex < 0 || sizeIndex >= kBuilderSizeCount)
        throw std::invalid_argument("size index out of range");
    return sizeIndex < kEcc200SizeCount ? dm::kSymbolTable[sizeIndex] : kExtensionSizes[sizeIndex - kEcc200SizeCount];
}

int DataCapacity(int sizeIndex)
{
    const dm::SymbolAttributes& a = Attributes(sizeIndex);
    return a.blocks * a.dataPerBlock - (sizeIndex == kIrregular ? 2 : 0);
}

}  // namespace dmtest
