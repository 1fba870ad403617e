// Reaches the decoding steps of the read driver: the data decoder and the
// placement with correction, with the driver fields they read set up here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DMReader.h"

struct DecodingTestAccess {
    // Decodes `codewords` into code's text buffer (or a buffer of `capacity`
    // bytes when one is given) and answers the status.
    static int Decode(CcDMRead& r, CcDMCode& c, const std::vector<unsigned char>& codewords)
    {
        r.Code = &c;
        return r.DecodeData(codewords.data(), c.Text, static_cast<int>(codewords.size()), c.TextLen);
    }
    static int Decode(CcDMRead& r, CcDMCode& c, const std::vector<unsigned char>& codewords, char* text,
                      int capacity, int& length)
    {
        r.Code = &c;
        return r.DecodeData(codewords.data(), text, static_cast<int>(codewords.size()), length, capacity);
    }
    static std::string Text(const CcDMCode& c) { return std::string(c.Text, static_cast<size_t>(c.TextLen)); }
    static int SAPosition(const CcDMRead& r) { return r.SAPosition; }
    static int SATotal(const CcDMRead& r) { return r.SATotal; }
    static int SAFileID(const CcDMRead& r) { return r.SAFileID; }

    // Prepares the driver as the sampler leaves it for a symbol of rows x
    // columns: the mapping matrix (row-major, 0/1) and a zeroed codeword
    // buffer of `bufferSize` bytes.
    static void PrepareMatrix(CcDMRead& r, CcDMCode& c, int rows, int columns, int mapRows, int mapCols,
                              const std::vector<unsigned char>& cells, int bufferSize)
    {
        r.Code = &c;
        c.Size = {columns, rows};
        r.MapRows = mapRows;
        r.MapCols = mapCols;
        r.Modules.Resize(mapCols, mapRows);
        for (int y = 0; y < mapRows; ++y)
            for (int x = 0; x < mapCols; ++x)
                r.Modules.SetAt(x, y, cells[static_cast<size_t>(y) * mapCols + x]);
        r.Codewords = std::make_unique<unsigned char[]>(static_cast<size_t>(bufferSize));
        r.CodewordBufSize = bufferSize;
    }
    static void SetMapSize(CcDMRead& r, int mapRows, int mapCols)
    {
        r.MapRows = mapRows;
        r.MapCols = mapCols;
    }
    static void DropCodewords(CcDMRead& r)
    {
        r.Codewords.reset();
        r.CodewordBufSize = 0;
    }
    static int ReadCodewords(CcDMRead& r) { return r.ReadCodewords(); }
    // The placement walk alone, without correction.
    static int Place(CcDMRead& r)
    {
        r.CodewordCount = 0;
        r.PlaceCodewords();
        return r.CodewordCount;
    }
    static int CodewordCount(const CcDMRead& r) { return r.CodewordCount; }
    static std::vector<unsigned char> Codewords(const CcDMRead& r)
    {
        return {r.Codewords.get(), r.Codewords.get() + r.CodewordBufSize};
    }
    static unsigned char ModuleAt(const CcDMRead& r, int row, int col) { return r.Modules.GetAt(col, row); }
};
