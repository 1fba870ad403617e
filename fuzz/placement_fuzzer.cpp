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

#include "DecodingFuzzAccess.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "StatusCodes.h"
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
    using Access = DecodingTestAccess;
    dmfuzz::ByteReader in(data, size);
    const int index = in.U8() % dm::kSymbolSizeCount;
    const int flags = in.U8();
    const int modifier = kModifiers[in.U8() % 6];
    const auto fault = static_cast<GeometryFault>((flags >> 1) & 7);
    const dm::SymbolAttributes& a = dm::kSymbolTable[index];
    const int mapRows = dm::MappingRows(a);
    const int mapColumns = dm::MappingColumns(a);
    const int bufferSize = dm::CodewordBufferSize(a);

    CcDMCode code;
    code.SetErrorCorrectionFlag(flags & 1);
    Access::SetFnc1(code, modifier);
    CcDMRead driver;
    int rows = a.rows;
    int columns = a.columns;
    if (fault == kSizeTransposed)
        std::swap(rows, columns);
    else if (fault == kSizeUnknown)
        rows += 1;
    Access::SetSymbol(driver, code, rows, columns);
    const int gridRows = fault == kGridSmaller ? mapRows - 1 : mapRows;
    Access::SetMapping(driver, gridRows, mapColumns, fault == kMapRowsTooMany ? mapRows + 1 : mapRows,
                       fault == kMapColumnsTooFew ? mapColumns - 1 : mapColumns);
    for (int r = 0; r < gridRows; ++r)
        for (int c = 0; c < mapColumns; ++c) {
            const int bit = r * mapColumns + c;
            const int byte = bit / 8 < static_cast<int>(in.RestSize()) ? in.Rest()[bit / 8] : 0;
            Access::SetModule(driver, r, c, static_cast<unsigned char>((byte >> (7 - bit % 8)) & 1));
        }
    Access::SetCodewordBuffer(driver, fault == kNoBuffer ? 0 : fault == kBufferShort ? bufferSize - 1 : bufferSize,
                              dm::DataCodewordCount(index));

    const int status = Access::ReadCodewords(driver);
    if (fault != kNone && !(fault == kSizeTransposed && dm::FindSymbolSize(rows, columns) >= 0)) {
        FUZZ_CHECK(status == dm::kInvalidModuleCount);
        return 0;
    }
    FUZZ_CHECK(status == dm::kNoErrors || status == dm::kTooManyErrors);
    if (fault != kNone)
        return 0;
    FUZZ_CHECK(Access::CodewordCount(driver) == bufferSize);
    for (int r = 0; r < mapRows; ++r)
        for (int c = 0; c < mapColumns; ++c)
            FUZZ_CHECK(Access::Module(driver, r, c) <= 3);
    if (status != dm::kNoErrors)
        return 0;

    // The sampler's next step: the data codewords into the record's text.
    int length = -1;
    const int decoded = Access::Decode(driver, code, Access::Codewords(driver), dm::DataCodewordCount(index),
                                       Access::Text(code), CcDMCode::kTextBufferSize, length);
    FUZZ_CHECK(decoded == dm::kNoErrors || decoded == dm::kInvalidData);
    FUZZ_CHECK(length >= 0 && length < CcDMCode::kTextBufferSize && Access::Text(code)[length] == 0);
    return 0;
}
