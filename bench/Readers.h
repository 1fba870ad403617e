// The readers under comparison, each behind the same small call: read one
// 8-bit grey picture and say what text came out. Each keeps its reusable
// objects between calls, the way a caller reading a stream of pictures would.
#pragma once

#include <memory>
#include <string>

#include "BenchImage.h"

namespace dmbench {

struct ReadOutcome {
    bool decoded = false;
    std::string text;    // the message bytes, framing removed (see MessageBytes)
    int status = 0;      // reader-specific detail (the engine: its status code)
    int progress = 0;    // the engine only: furthest progress code
    std::string detail;  // the engine only: every result field, for comparing builds
};

class Reader {
public:
    virtual ~Reader() = default;
    virtual const char* Name() const = 0;
    virtual ReadOutcome Read(const BenchImage& image) = 0;
    // Fill ReadOutcome::detail from now on (where the reader has any).
    virtual void KeepDetail(bool) {}
};

// The Dorvane engine with its default parameters, but the given minimum module
// size, time limit (milliseconds, 0 = none) and effort level.
std::unique_ptr<Reader> MakeDorvaneReader(int minModuleSize = 6, int timeoutMs = 1000, int effort = 0);
// zxing-cpp restricted to Data Matrix, otherwise its default hints; null when
// the program was built without it.
std::unique_ptr<Reader> MakeZxingReader();
// libdmtx stopping at the first symbol decoded or at the time limit; null when
// the program was built without it.
std::unique_ptr<Reader> MakeDmtxReader(int timeoutMs = 1000);

// The message as transmitted: drops a leading "]dN" symbology identifier and,
// for N = 4, 5, 6, the ECI designators (backslash and six digits), and
// undoubles backslashes.
std::string MessageBytes(const std::string& text);

}  // namespace dmbench
