// Codeword extraction and correction for one binarised module matrix.
#include "../interface/CcDMRead.h"
#include "../interface/StatusCodes.h"
#include "ReedSolomon.h"
#include "SymbolTable.h"

namespace {

constexpr unsigned char kUsed = 2;

}  // namespace

int CcDMRead::ReadCodewords()
{
    // The walk and the correction trust the geometry completely, so first
    // make sure the matrix and the buffer really are those of Code->Size.
    const int index = dm::FindSymbolSize(Code->Size.cy, Code->Size.cx);
    if (index < 0) {
        Code->Error = dm::kInvalidModuleCount;
        return dm::kInvalidModuleCount;
    }
    const dm::SymbolAttributes& a = dm::kSymbolTable[index];
    const CSize grid = Modules.GetSize();
    if (MapRows != dm::MappingRows(a) || MapCols != dm::MappingColumns(a) || grid.cx != MapCols ||
        grid.cy != MapRows || !Codewords || CodewordBufSize < dm::CodewordBufferSize(a)) {
        Code->Error = dm::kInvalidModuleCount;
        return dm::kInvalidModuleCount;
    }

    Code->RaiseProgress(dm::kModulesSampled);
    // The walk skips cells that carry the used marker; clearing it here lets
    // the same matrix be read twice.
    for (int y = 0; y < MapRows; ++y)
        for (int x = 0; x < MapCols; ++x)
            Modules.SetAt(x, y, static_cast<unsigned char>(Modules.GetAt(x, y) & ~kUsed));
    CodewordCount = 0;
    PlaceCodewords();
    Code->RaiseProgress(dm::kBytesExtracted);

    // Corrections stay in the buffer even with correction switched off: the
    // data decoder then works on whatever the decoder managed. The decoder's
    // working storage is fixed-size, so it has no out-of-memory answer.
    const int status = dm::RSDecode({Codewords.get(), static_cast<size_t>(CodewordBufSize)}, Code->Size.cx,
                                    Code->Size.cy, &Code->ErrorCount);
    if (Code->ErrorCorrectionFlag && status != dm::kNoErrors) {
        Code->Error = dm::kTooManyErrors;
        return dm::kTooManyErrors;
    }
    Code->RaiseProgress(dm::kCorrectionDone);
    return dm::kNoErrors;
}
