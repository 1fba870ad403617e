// The read driver: finds one Data Matrix symbol in an image view and decodes
// it into a CcDMCode record. Its working storage is private and kept from
// read to read, so a reader used for a stream of pictures allocates little
// after the first. One reader serves one thread at a time; readers on
// different threads are independent.
#pragma once

#include <memory>
#include <vector>

#include "CDib.h"
#include "CcDMCode.h"

namespace dm::reader {
class ReadState;
}

class CcDMRead {
public:
    CcDMRead();
    ~CcDMRead();
    CcDMRead(const CcDMRead&) = delete;
    CcDMRead& operator=(const CcDMRead&) = delete;

    int Read(CDib* image, CcDMCode* code);                            // flags 1, 2, 4, 16

    // Reads every distinct symbol of the picture. `code` holds the
    // parameters and, after the call, the outcome of the first symbol found
    // (or of the failed read, as Read leaves it): the answer is Read's flags
    // for it. Every decoded symbol, the first included, is appended to
    // `symbols` as a record of its own, with the same parameters and its own
    // results (text, size, corners, angle, module size, error count...). At
    // effort 0 and 1 at most one symbol is read (the documented chain stops
    // at the first); at effort 2 the detector keeps scanning, skips the area
    // of symbols already read, and returns each distinct symbol once.
    int ReadAll(CDib* image, CcDMCode* code, std::vector<std::unique_ptr<CcDMCode>>& symbols);

private:
    std::unique_ptr<dm::reader::ReadState> State;
};
