// Codeword extraction, correction and data decoding from any module matrix of
// every symbol size, the way the sampler drives them. Input: size (index into
// the symbol table, modulo its length), error correction flag (bit 0) and a
// geometry fault (bits 1-3: 0 none, then a mapping matrix, grid, codeword
// buffer or record size that does not match the symbol), the symbology
// identifier modifier of an earlier symbol, then the module bits row by row
// (most significant bit first; missing bits are off).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "C2DArray.h"
#include "CcDMCode.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "decoding/DecodeData.h"
#include "decoding/ReadCodewords.h"
#include "decoding/SymbolTable.h"

namespace {

enum GeometryFault {
    kNone,
    kMapRowsTooMany,
    kMapColumnsTooFew,
    kGridSmaller,
    kBufferShort,
    kNoBuffer,
    kSizeTransposed,
    kSizeUnknown,
};

constexpr int kModifiers[] = {-1, 2, 3, 4, 5, 6};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    dmfuzz::ByteReader in(data, size);
    const int index = in.U8() % dm::kTableSizeCount;
    const int flags = in.U8();
    const int modifier = kModifiers[in.U8() % 6];
    const auto fault = static_cast<GeometryFault>((flags >> 1) & 7);
    const dm::SymbolAttributes& a = dm::kSymbolTable[index];
    const int mapRows = dm::MappingRows(a);
    const int mapColumns = dm::MappingColumns(a);
    const int bufferSize = dm::CodewordBufferSize(a);
    const bool correcting = (flags & 1) != 0;

    int rows = a.rows;
    int columns = a.columns;
    if (fault == kSizeTransposed)
        std::swap(rows, columns);
    else if (fault == kSizeUnknown)
        rows += 1;
    // The grid the sampler made; a mapping of another size shows as a grid
    // that does not fit the symbol.
    const int gridRows = fault == kGridSmaller ? mapRows - 1 : fault == kMapRowsTooMany ? mapRows + 1 : mapRows;
    const int gridColumns = fault == kMapColumnsTooFew ? mapColumns - 1 : mapColumns;
    C2DArray grid(gridColumns, gridRows);
    for (int r = 0; r < gridRows; ++r)
        for (int c = 0; c < gridColumns; ++c) {
            const int bit = r * gridColumns + c;
            const int byte = bit / 8 < static_cast<int>(in.RestSize()) ? in.Rest()[bit / 8] : 0;
            grid.SetAt(c, r, static_cast<unsigned char>((byte >> (7 - bit % 8)) & 1));
        }
    // An exact heap buffer: a write past it is an AddressSanitizer report.
    std::vector<unsigned char> codewords(
        static_cast<std::size_t>(fault == kNoBuffer ? 0 : fault == kBufferShort ? bufferSize - 1 : bufferSize));

    const dm::decoding::CodewordRead read = dm::decoding::ReadCodewords(grid, rows, columns, codewords);
    if (fault != kNone && !(fault == kSizeTransposed && dm::FindSymbolSize(rows, columns) >= 0)) {
        FUZZ_CHECK(read.Result == dm::ReadStatus::InvalidModuleCount);
        return 0;
    }
    FUZZ_CHECK(read.Result == dm::ReadStatus::Ok || read.Result == dm::ReadStatus::TooManyErrors);
    if (fault != kNone)
        return 0;
    std::vector<unsigned char> walked(codewords.size());
    FUZZ_CHECK(dm::decoding::ExtractCodewords(grid, mapRows, mapColumns, walked) == bufferSize);
    FUZZ_CHECK(read.BlockCount == a.blocks);
    for (int b = 0; b < read.BlockCount; ++b)
        FUZZ_CHECK(read.ChangedInBlock[b] <= read.CapacityOfBlock[b]);
    if (read.Result != dm::ReadStatus::Ok && correcting)
        return 0;

    // The driver's next step: the data codewords into the record's text.
    int fnc1 = modifier;
    std::vector<char> text(static_cast<std::size_t>(CcDMCode::kTextBufferSize));
    const dm::decoding::DecodedText decoded =
        dm::decoding::DecodeData({codewords.data(), static_cast<std::size_t>(dm::DataCodewordCount(index))}, fnc1,
                                 text.data(), CcDMCode::kTextBufferSize);
    FUZZ_CHECK(decoded.Result == dm::ReadStatus::Ok || decoded.Result == dm::ReadStatus::InvalidData);
    FUZZ_CHECK(decoded.Length >= 0 && decoded.Length < CcDMCode::kTextBufferSize &&
               text[static_cast<std::size_t>(decoded.Length)] == 0);
    return 0;
}
