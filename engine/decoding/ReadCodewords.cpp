#include "ReadCodewords.h"

#include <algorithm>

#include "CorrectionMargin.h"
#include "ReedSolomon.h"
#include "SymbolTable.h"

namespace dm::decoding {

namespace {

// Codewords of the largest symbol (144 x 144).
constexpr int kMaxCodewords = 2178;

}  // namespace

CodewordRead ReadCodewords(const C2DArray& modules, int rows, int columns, std::span<unsigned char> codewords)
{
    CodewordRead read;
    // The walk and the correction trust the geometry completely, so first
    // make sure the matrix and the buffer really are those of the size.
    const int index = FindSymbolSize(rows, columns);
    if (index < 0)
        return read;
    const SymbolAttributes& a = kSymbolTable[index];
    const CSize grid = modules.GetSize();
    const int total = CodewordBufferSize(a);
    if (grid.cx != MappingColumns(a) || grid.cy != MappingRows(a) || codewords.empty() ||
        static_cast<int>(codewords.size()) < total || total > kMaxCodewords)
        return read;

    ExtractCodewords(modules, MappingRows(a), MappingColumns(a), codewords);
    unsigned char raw[kMaxCodewords];
    std::copy(codewords.begin(), codewords.begin() + total, raw);

    // The decoder's working storage is fixed-size, so it has no
    // out-of-memory answer.
    read.Result = RSDecode(codewords, columns, rows, &read.ErrorCount);
    read.BlockCount = a.blocks;
    for (int b = 0; b < a.blocks && b < kMaxBlocks; ++b)
        read.CapacityOfBlock[b] = a.eccPerBlock / 2;
    CountChangesPerBlock(index, raw, codewords.data(), read.ChangedInBlock);
    return read;
}

}  // namespace dm::decoding
