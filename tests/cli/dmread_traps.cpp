// Counts dmread's wrong texts on trap pictures (TrapPictures.h), with its
// defaults and with --try-harder. Run by hand; not registered with CTest.
//   dmread_traps [COUNT [FIRST_SEED [TIMEOUT_MS]]]
// Default: 2100 pictures (every size with every spoil ten times), seeds from
// 1, dmread's default time limits (1000 ms, 5000 ms with --try-harder).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "TrapPictures.h"

namespace {

void Print(const char* what, const dmtest::TrapTally& t)
{
    std::printf("%-28s %6d pictures %6d read %4d wrong\n", what, t.pictures, t.read, t.wrong);
    for (const std::string& c : t.wrongCases)
        std::printf("    wrong: %s\n", c.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 2100;
    const auto first = static_cast<std::uint32_t>(argc > 2 ? std::atol(argv[2]) : 1);
    const int timeout = argc > 3 ? std::atoi(argv[3]) : -1;
    const int plain = timeout >= 0 ? timeout : 1000;
    const int harder = timeout >= 0 ? timeout : 5000;
    Print("degraded, defaults", dmtest::ReadDegradedPictures(first, count, false, plain));
    Print("degraded, --try-harder", dmtest::ReadDegradedPictures(first, count, true, harder));
    Print("forced sizes, defaults", dmtest::ReadForcedSizes(29, false, plain));
    Print("forced sizes, --try-harder", dmtest::ReadForcedSizes(29, true, harder));
    return 0;
}
