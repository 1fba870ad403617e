// Runs the fallback's trap pictures by the thousand (the unit test runs a
// few hundred): fallback_safety [COUNT [FIRST_SEED]]. Prints the tally and
// every wrong text; exits 1 when the fallback read any.
#include <cstdio>
#include <cstdlib>

#include "FallbackSafety.h"

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
    const unsigned first = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1000000u;
    const dmtest::SafetyTally t = dmtest::RunSafetyBatch(first, count);
    std::printf("images %d, with a located candidate %d\nclassic chain: %d texts, %d wrong\n"
                "fallback alone: %d texts, %d wrong\n",
                t.images, t.located, t.chainTexts, t.chainWrong, t.fallbackTexts, t.fallbackWrong);
    for (const auto& w : t.chainWrongCases)
        std::printf("chain wrong: %s\n", w.c_str());
    for (const auto& w : t.wrongCases)
        std::printf("fallback wrong: %s\n", w.c_str());
    return t.fallbackWrong == 0 ? 0 : 1;
}
