// The decoding stage as the read driver uses it, with what a read would
// leave in the record kept alongside: the text buffer and symbology
// identifier modifier of a record, and the status, progress and error count
// after reading a module grid's codewords.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "DMReader.h"
#include "decoding/DecodeData.h"
#include "decoding/ReadCodewords.h"
#include "reader/ReadState.h"
#include "reader/Record.h"

namespace dmtest {

// Data decoding into a buffer the size of a record's; the modifier carries
// from call to call until Initialise, as it does in a record.
class DecodeRecord {
public:
    void Initialise(int) { fnc1 = -1; length = 0; text[0] = 0; }
    int Decode(const std::vector<unsigned char>& codewords)
    {
        last = dm::decoding::DecodeData(codewords, fnc1, text.data(), static_cast<int>(text.size()));
        length = last.Length;
        return dm::reader::StatusCode(last.Result);
    }
    // The same into a caller's buffer of `capacity` bytes.
    int Decode(const std::vector<unsigned char>& codewords, char* buffer, int capacity, int& outLength)
    {
        last = dm::decoding::DecodeData(codewords, fnc1, buffer, capacity);
        outLength = last.Length;
        return dm::reader::StatusCode(last.Result);
    }
    std::string Text() const { return std::string(text.data(), static_cast<size_t>(length)); }
    const char* GetText() const { return text.data(); }
    int GetTextLen() const { return length; }
    int GetFNC1() const { return fnc1; }
    int SAPosition() const { return last.SAPosition; }
    int SATotal() const { return last.SATotal; }
    int SAFileID() const { return last.SAFileID; }

private:
    int fnc1 = -1;
    std::vector<char> text = std::vector<char>(CcDMCode::kTextBufferSize);
    int length = 0;
    dm::decoding::DecodedText last;
};

// A module grid and a codeword buffer as the sampler leaves them for a
// symbol of rows x columns, read as the driver reads them.
class MatrixRead {
public:
    void Prepare(int rows, int columns, int gridRows, int gridColumns, const std::vector<unsigned char>& cells,
                 int bufferSize)
    {
        symbolRows = rows;
        symbolColumns = columns;
        modules.Resize(gridColumns, gridRows);
        for (int y = 0; y < gridRows; ++y)
            for (int x = 0; x < gridColumns; ++x)
                modules.SetAt(x, y, cells[static_cast<size_t>(y) * gridColumns + x]);
        codewords.assign(static_cast<size_t>(bufferSize), 0);
        visited.clear();
    }
    void SetErrorCorrectionFlag(int flag) { correcting = flag != 0; }
    // 130, 132 or 134, with progress, error and error count as a record shows them.
    int ReadCodewords()
    {
        const dm::decoding::CodewordRead read =
            dm::decoding::ReadCodewords(modules, symbolRows, symbolColumns, codewords);
        dm::reader::AttemptOutcome outcome;
        const dm::ReadStatus status = dm::reader::TakeCodewordRead(read, correcting, outcome);
        progress = std::max(progress, outcome.Progress);
        if (outcome.Error)
            error = dm::reader::StatusCode(*outcome.Error);
        if (outcome.ErrorCount)
            errorCount = *outcome.ErrorCount;
        return dm::reader::StatusCode(status);
    }
    // The placement walk alone, without correction: the codewords it visited.
    int Place()
    {
        return dm::decoding::ExtractCodewords(modules, modules.GetSize().cy, modules.GetSize().cx, codewords,
                                              &visited);
    }
    const std::vector<unsigned char>& Codewords() const { return codewords; }
    // The cell's value, with 2 added where the last walk took a bit from it.
    unsigned char ModuleAt(int row, int col) const
    {
        const size_t at = static_cast<size_t>(row) * modules.GetSize().cx + col;
        return static_cast<unsigned char>(modules.GetAt(col, row) | (at < visited.size() && visited[at] ? 2 : 0));
    }
    int GetError() const { return error; }
    int GetProgress() const { return progress; }
    int GetErrorCount() const { return errorCount; }

private:
    int symbolRows = 0;
    int symbolColumns = 0;
    bool correcting = true;
    C2DArray modules;
    std::vector<unsigned char> codewords;
    std::vector<unsigned char> visited;
    int error = 0;
    int progress = 0;
    int errorCount = 0;
};

}  // namespace dmtest
