#include <cstring>

#include "../decoding/SymbolTable.h"
#include "../interface/CcDMRead.h"

// Takes the matched size and makes the working storage fit it. Grids and the
// codeword buffer only grow, so a run of candidates of similar size allocates
// nothing after the first; the codewords start zeroed for every candidate.
void CcDMRead::PrepareCandidate(int index)
{
    const dm::SymbolAttributes& a = dm::kSymbolTable[index];
    Code->Size = {a.columns, a.rows};
    RegionRows = a.regionRows;
    RegionCols = a.regionColumns;
    MapRows = dm::MappingRows(a);
    MapCols = dm::MappingColumns(a);
    DataCodewords = dm::DataCodewordCount(index);
    const int bytes = dm::CodewordBufferSize(a);

    Modules.Resize(MapCols, MapRows);
    SampleMin.Resize(MapCols, MapRows);
    SampleMedian.Resize(MapCols, MapRows);
    SampleMax.Resize(MapCols, MapRows);
    if (bytes > CodewordCapacity || !Codewords) {
        Codewords.reset();
        CodewordCapacity = 0;
        CodewordBufSize = 0;
        Codewords.reset(new unsigned char[bytes]);
        CodewordCapacity = bytes;
    }
    CodewordBufSize = bytes;
    std::memset(Codewords.get(), 0, static_cast<size_t>(bytes));
}
