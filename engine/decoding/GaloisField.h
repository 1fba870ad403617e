// Arithmetic in GF(256) as ECC200 uses it: primitive polynomial
// x^8 + x^5 + x^3 + x^2 + 1 (0x12D), generator element 2. The tables are
// built at compile time and never change, so every thread may share them.
#pragma once

#include <array>

namespace dm::gf {

struct Tables {
    // exp[k] = 2^k, written out twice over (2^(k + 255) = 2^k), so that a
    // product or quotient indexes it with a sum of two logarithms directly,
    // without reducing the sum modulo 255.
    std::array<int, 512> exp{};
    std::array<int, 256> log{};  // log[exp[k]] = k; log[0] is unused
};

constexpr Tables BuildTables()
{
    Tables t;
    int value = 1;
    for (int k = 0; k < 255; ++k) {
        t.exp[k] = value;
        t.exp[k + 255] = value;
        t.log[value] = k;
        value <<= 1;
        if (value > 255)
            value ^= 0x12D;
    }
    return t;
}

inline constexpr Tables kTables = BuildTables();

constexpr int Mul(int a, int b)
{
    if (a == 0 || b == 0)
        return 0;
    return kTables.exp[kTables.log[a] + kTables.log[b]];
}

// b must not be 0; callers test it, since a zero divisor means the system
// being solved is singular.
constexpr int Div(int a, int b)
{
    if (a == 0)
        return 0;
    return kTables.exp[kTables.log[a] + 255 - kTables.log[b]];
}

// 2 raised to any integer power (negative powers are inverses).
constexpr int Pow2(long power)
{
    long e = power % 255;
    if (e < 0)
        e += 255;
    return kTables.exp[static_cast<int>(e)];
}

}  // namespace dm::gf
