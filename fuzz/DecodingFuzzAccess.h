// The fuzzers' way into the read driver's private decoding steps. Each fuzz
// program is built from one source file plus the libraries, none of which
// defines this seam, so the name the driver befriends is free here.
#pragma once

#include <cstddef>
#include <memory>

#include "CcDMCode.h"
#include "CcDMRead.h"

struct DecodingTestAccess {
    static void SetFnc1(CcDMCode& c, int modifier) { c.FNC1 = modifier; }
    static int Fnc1(const CcDMCode& c) { return c.FNC1; }
    static char* Text(CcDMCode& c) { return c.Text; }
    static int& TextLen(CcDMCode& c) { return c.TextLen; }

    static int Decode(CcDMRead& r, CcDMCode& c, const unsigned char* codewords, int count, char* text,
                      int capacity, int& length)
    {
        r.Code = &c;
        return r.DecodeData(codewords, text, count, length, capacity);
    }
    static int SAPosition(const CcDMRead& r) { return r.SAPosition; }
    static int SATotal(const CcDMRead& r) { return r.SATotal; }
    static int SAFileID(const CcDMRead& r) { return r.SAFileID; }

    // The driver as the sampler leaves it: symbol size in the record, module
    // grid, mapping size and codeword buffer.
    static void SetSymbol(CcDMRead& r, CcDMCode& c, int rows, int columns) { r.Code = &c; c.Size = {columns, rows}; }
    static void SetMapping(CcDMRead& r, int gridRows, int gridColumns, int mapRows, int mapColumns)
    {
        r.Modules.Resize(gridColumns, gridRows);
        r.MapRows = mapRows;
        r.MapCols = mapColumns;
    }
    static void SetModule(CcDMRead& r, int row, int column, unsigned char value) { r.Modules.SetAt(column, row, value); }
    static unsigned char Module(const CcDMRead& r, int row, int column) { return r.Modules.GetAt(column, row); }
    static void SetCodewordBuffer(CcDMRead& r, int size, int dataCount)
    {
        if (size > 0)
            r.Codewords = std::make_unique<unsigned char[]>(static_cast<std::size_t>(size));
        else
            r.Codewords.reset();
        r.CodewordBufSize = size;
        r.DataCodewords = dataCount;
    }
    static const unsigned char* Codewords(const CcDMRead& r) { return r.Codewords.get(); }
    static int CodewordCount(const CcDMRead& r) { return r.CodewordCount; }
    static int ReadCodewords(CcDMRead& r) { return r.ReadCodewords(); }
};
