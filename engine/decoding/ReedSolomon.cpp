// Direct (Peterson) Reed-Solomon decoding: the error count and locator come
// from Gaussian elimination on the syndrome matrix, the positions from trying
// every position, the values from a second linear system.
#include "ReedSolomon.h"

#include "GaloisField.h"
#include "SymbolTable.h"

namespace dm::decoding {
namespace {

constexpr int kMaxCorrectable = 34;  // t of the largest blocks (68 check codewords)

// t rows by t + 1 columns at most: coefficients and a right-hand side.
struct LinearSystem {
    int m[kMaxCorrectable][kMaxCorrectable + 1];

    // Forward elimination over k rows and the first k columns (the
    // right-hand column k is carried along). Answers the number of pivots.
    int Eliminate(int k)
    {
        int p = 0;
        for (int c = 0; c < k && p < k; ++c) {
            if (m[p][c] == 0) {
                int i = p + 1;
                while (i < k && m[i][c] == 0)
                    ++i;
                if (i == k)
                    continue;
                for (int q = c; q <= k; ++q) {
                    const int tmp = m[p][q];
                    m[p][q] = m[i][q];
                    m[i][q] = tmp;
                }
            }
            for (int i = p + 1; i < k; ++i) {
                if (m[i][c] == 0)
                    continue;
                const int f = gf::Div(m[i][c], m[p][c]);
                m[i][c] = 0;
                for (int q = c + 1; q <= k; ++q)
                    m[i][q] ^= gf::Mul(f, m[p][q]);
            }
            ++p;
        }
        return p;
    }

    // Solves the upper triangle of v unknowns with column v as the right-hand
    // side. Answers false on a zero diagonal element (a singular system).
    bool BackSubstitute(int v, int x[])
    {
        for (int r = v - 1; r >= 0; --r) {
            int s = m[r][v];
            for (int q = r + 1; q < v; ++q)
                s ^= gf::Mul(x[q], m[r][q]);
            if (m[r][r] == 0)
                return false;
            x[r] = gf::Div(s, m[r][r]);
        }
        return true;
    }
};

// Syndromes first .. first + count - 1 of block b of `blocks` interleaved
// blocks, n codewords long, into out[0 .. count - 1]: syndrome k is the sum
// of c_i * 2^(k(n-i)), the first codeword has the highest power. One pass
// over the codewords adds each one's term to every syndrome, from its
// logarithm, which is looked up once.
void BlockSyndromes(std::span<unsigned char> codewords, int b, int blocks, int n, int first, int count, int* out)
{
    for (int k = 0; k < count; ++k)
        out[k] = 0;
    for (int i = 0; i < n; ++i) {
        const int c = codewords[b + static_cast<size_t>(i) * blocks];
        if (c == 0)
            continue;
        // The power of codeword i grows by (n - i) from one syndrome to the next.
        const int step = (n - i) % 255;
        int power = static_cast<int>((gf::kTables.log[c] + static_cast<long>(step) * first) % 255);
        for (int k = 0; k < count; ++k) {
            out[k] ^= gf::kTables.exp[power];
            power += step;
            if (power >= 255)
                power -= 255;
        }
    }
}

// Decodes block b of `blocks` interleaved blocks, n codewords long with
// 2t check codewords. Answers the number of corrected codewords, or -1.
int DecodeBlock(std::span<unsigned char> codewords, int b, int blocks, int n, int t)
{
    auto at = [&](int i) -> unsigned char& { return codewords[b + static_cast<size_t>(i) * blocks]; };

    // S[k] = syndrome k + 1.
    int syndromes[2 * kMaxCorrectable];
    BlockSyndromes(codewords, b, blocks, n, 1, 2 * t, syndromes);
    bool clean = true;
    for (int k = 0; k < 2 * t; ++k)
        clean = clean && syndromes[k] == 0;
    if (clean)
        return 0;

    LinearSystem sys;
    for (int r = 0; r < t; ++r)
        for (int c = 0; c <= t; ++c)
            sys.m[r][c] = syndromes[r + c];
    const int v = sys.Eliminate(t);
    if (v == 0)
        return 0;
    if (sys.m[0][0] == 0)
        return -1;

    // Locator L(z) = 1 + L_1 z + ... + L_v z^v with L_m = x[v - m].
    int x[kMaxCorrectable];
    if (!sys.BackSubstitute(v, x))
        return -1;

    int positions[kMaxCorrectable];
    int found = 0;
    for (int p = 1; p <= n && found < v; ++p) {
        int sum = 1;
        for (int m = 1; m <= v; ++m)
            sum ^= gf::Mul(x[v - m], gf::Pow2(-static_cast<long>(p) * m));
        if (sum == 0)
            positions[found++] = p;
    }
    if (found < v)
        return -1;

    // Error values y_q from S[r] = sum over q of y_q * 2^(p_q (r+1)).
    for (int r = 0; r < v; ++r) {
        for (int q = 0; q < v; ++q)
            sys.m[r][q] = gf::Pow2(static_cast<long>(positions[q]) * (r + 1));
        sys.m[r][v] = syndromes[r];
    }
    int y[kMaxCorrectable];
    if (sys.Eliminate(v) < v || !sys.BackSubstitute(v, y))
        return -1;
    for (int q = 0; q < v; ++q)
        at(n - positions[q]) ^= static_cast<unsigned char>(y[q]);
    return v;
}

}  // namespace

ReadStatus RSDecode(std::span<unsigned char> codewords, int columns, int rows, int* errorCount)
{
    const int index = FindSymbolSize(rows, columns);
    if (index < 0)
        return ReadStatus::TooManyErrors;
    const SymbolAttributes& a = kSymbolTable[index];
    size_t needed = 0;
    for (int b = 0; b < a.blocks; ++b)
        needed += static_cast<size_t>(BlockLength(index, b));
    if (codewords.size() < needed)
        return ReadStatus::TooManyErrors;

    const int t = a.eccPerBlock / 2;
    int total = 0;
    for (int b = 0; b < a.blocks; ++b) {
        int corrected = DecodeBlock(codewords, b, a.blocks, BlockLength(index, b), t);
        // An odd number of check codewords (some extension sizes) leaves one
        // syndrome that correction did not use: the block is a codeword only
        // when that one is zero as well.
        int last = 0;
        if (corrected >= 0 && a.eccPerBlock > 2 * t) {
            BlockSyndromes(codewords, b, a.blocks, BlockLength(index, b), a.eccPerBlock, 1, &last);
            if (last != 0)
                corrected = -1;
        }
        if (corrected < 0) {
            total = -1;
            break;
        }
        total += corrected;
    }
    if (errorCount)
        *errorCount = total;
    return total < 0 ? ReadStatus::TooManyErrors : ReadStatus::Ok;
}

}  // namespace dm::decoding
