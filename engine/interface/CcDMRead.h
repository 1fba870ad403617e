// The read driver: finds one Data Matrix symbol in an image view and decodes
// it into a CcDMCode record. Its working storage is private and kept from
// read to read, so a reader used for a stream of pictures allocates little
// after the first. One reader serves one thread at a time; readers on
// different threads are independent.
#pragma once

#include <memory>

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

private:
    std::unique_ptr<dm::reader::ReadState> State;
};
