/*
 * Encodes a string as a Data Matrix with libzint and unpacks zint's packed rows into a
 * ModuleMatrix; zint's refusals surface as ZintError carrying zint's status and message, which
 * TooLong checks against the too-long code.
 */
#include "ZintEncoder.h"

#include <memory>

#include <zint.h>

namespace dmtest {

bool ZintError::TooLong() const
{
    return status == ZINT_ERROR_TOO_LONG;
}

ModuleMatrix ZintEncode(const std::string& data, const ZintOptions& options)
{
    // The deleter frees the zint symbol on every exit, including both throws.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        throw ZintError(ZINT_ERROR_MEMORY, "zint symbol not created");
    symbol->symbology = BARCODE_DATAMATRIX;
    // zint numbers the sizes 1..48 in the same order as the size table
    // (ECC200 1..30, then the rectangular extension sizes).
    symbol->option_2 = options.sizeIndex >= 0 ? options.sizeIndex + 1 : 0;
    // Without a fixed size, DM_SQUARE restricts zint's own choice to square sizes.
    symbol->option_3 = options.sizeIndex >= 0 ? 0 : DM_SQUARE;
    symbol->input_mode = options.gs1 ? GS1_MODE : DATA_MODE;
    symbol->eci = options.eci;
    const int status = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                       static_cast<int>(data.size()));
    // Statuses below ZINT_ERROR are warnings, so the symbol is still used.
    if (status >= ZINT_ERROR)
        throw ZintError(status, symbol->errtxt);
    ModuleMatrix matrix(symbol->rows, symbol->width);
    for (int r = 0; r < symbol->rows; ++r)
        for (int c = 0; c < symbol->width; ++c)
            matrix.Set(r, c, (symbol->encoded_data[r][c / 8] >> (c % 8)) & 1);
    return matrix;
}

}  // namespace dmtest
