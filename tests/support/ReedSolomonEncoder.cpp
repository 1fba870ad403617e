#include "ReedSolomonEncoder.h"

#include <array>
#include <stdexcept>

namespace dmtest {

namespace {

struct GfTables {
    std::array<std::uint8_t, 255> exp{};
    std::array<int, 256> log{};
};

constexpr GfTables MakeTables()
{
    GfTables t;
    int value = 1;
    for (int k = 0; k < 255; ++k) {
        t.exp[k] = static_cast<std::uint8_t>(value);
        t.log[value] = k;
        value <<= 1;
        if (value > 255)
            value ^= 0x12D;
    }
    return t;
}

constexpr GfTables kTables = MakeTables();

}  // namespace

std::uint8_t GfMultiply(std::uint8_t a, std::uint8_t b)
{
    if (a == 0 || b == 0)
        return 0;
    return kTables.exp[(kTables.log[a] + kTables.log[b]) % 255];
}

std::uint8_t GfPowerOfTwo(int e)
{
    return kTables.exp[e % 255];
}

std::vector<std::uint8_t> ReedSolomonCheckCodewords(const std::vector<std::uint8_t>& data, int eccCount)
{
    if (eccCount < 1 || eccCount > 254)
        throw std::invalid_argument("check codeword count out of range");
    // Generator g(x) = (x + 2^1)(x + 2^2) ... (x + 2^E); g[k] is the
    // coefficient of x^k, g[E] = 1.
    std::vector<std::uint8_t> g(static_cast<size_t>(eccCount) + 1, 0);
    g[0] = 1;
    for (int i = 1; i <= eccCount; ++i) {
        const std::uint8_t root = GfPowerOfTwo(i);
        for (int k = i; k >= 1; --k)
            g[k] = static_cast<std::uint8_t>(g[k - 1] ^ GfMultiply(g[k], root));
        g[0] = GfMultiply(g[0], root);
    }
    // Remainder of data(x) * x^E divided by g(x), by the usual shift register.
    // remainder[0] is the coefficient of x^(E-1), i.e. the first check codeword.
    std::vector<std::uint8_t> remainder(static_cast<size_t>(eccCount), 0);
    for (std::uint8_t d : data) {
        const std::uint8_t feedback = static_cast<std::uint8_t>(d ^ remainder[0]);
        for (int k = 0; k < eccCount - 1; ++k)
            remainder[k] = static_cast<std::uint8_t>(remainder[k + 1] ^ GfMultiply(feedback, g[eccCount - 1 - k]));
        remainder[eccCount - 1] = GfMultiply(feedback, g[0]);
    }
    return remainder;
}

std::vector<std::uint8_t> ReedSolomonSyndromes(const std::vector<std::uint8_t>& block, int eccCount)
{
    std::vector<std::uint8_t> syndromes(static_cast<size_t>(eccCount), 0);
    for (int k = 1; k <= eccCount; ++k) {
        // Horner's rule: c(x) = (((c_0 x + c_1) x + c_2) ...).
        const std::uint8_t x = GfPowerOfTwo(k);
        std::uint8_t s = 0;
        for (std::uint8_t c : block)
            s = static_cast<std::uint8_t>(GfMultiply(s, x) ^ c);
        syndromes[k - 1] = s;
    }
    return syndromes;
}

}  // namespace dmtest
