/*
 * Checks that two decoders can run at the same time on two threads without disturbing each other.
 * Each thread runs DecodeRepeatedly on its own Job, with its own driver and record, for 150
 * rounds. Each round starts again from the same damaged module mapping and compares the status,
 * the error count and the text with what is expected. A result that depends on the other thread's
 * work would show up as a nonzero mismatch count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "decoding/DecodingHarness.h"
#include "decoding/SymbolTable.h"
#include "support/SymbolBuilder.h"
#include "support/TestCodewords.h"

namespace {


// mismatches is written only by the thread that owns the Job and is read only after join.
struct Job {
    int index;
    std::vector<std::uint8_t> data;
    int damagePerBlock;
    std::string expected;
    int expectedErrors;
    int mismatches = 0;
};

// Reads, corrects and decodes the same damaged symbol over and over with
// its own driver and record, counting every result that differs.
void DecodeRepeatedly(Job& job)
{
    const dm::SymbolAttributes& a = dm::kSymbolTable[job.index];
    std::vector<std::uint8_t> stream = dmtest::BuildSymbol(job.index, job.data).codewords;
    for (int b = 0; b < a.blocks; ++b)
        dmtest::DamageBlock(stream, job.index, b, job.damagePerBlock, 31 + b);
    const dmtest::ModuleMatrix mapping = dmtest::BuildSymbolFromStream(job.index, stream).mapping;

    dmtest::MatrixRead matrix;
    dmtest::DecodeRecord code;
    for (int round = 0; round < 150; ++round) {
        // The record is reset every round, because an ECI's identifier modifier otherwise carries
        // over to the next decode.
        code.Initialise(1);
        matrix.Prepare(a.rows, a.columns, mapping.rows, mapping.columns, mapping.cells, dm::CodewordBufferSize(a));
        const int read = matrix.ReadCodewords();
        const std::vector<unsigned char> cw = matrix.Codewords();
        const int decoded = code.Decode({cw.begin(), cw.begin() + dm::DataCodewordCount(job.index)});
        if (read != 130 || decoded != 130 || matrix.GetErrorCount() != job.expectedErrors ||
            code.Text() != job.expected)
            ++job.mismatches;
    }
}

TEST(ConcurrentDecoding, TwoDriversOnTwoThreads)
{
    std::string longText;
    for (int k = 0; k < 150; ++k)
        longText += static_cast<char>('A' + k % 26);
    std::vector<std::uint8_t> eci = {241, 27};
    const std::vector<std::uint8_t> tail = dmtest::AsciiCodewords("x\\y");
    eci.insert(eci.end(), tail.begin(), tail.end());

    const int big = dm::FindSymbolSize(64, 64);     // two blocks, t = 28
    const int small = dm::FindSymbolSize(12, 36);   // one block, t = 9
    // Twenty errors in each of two blocks gives 40 corrections.
    Job one{big, dmtest::AsciiCodewords(longText), 20, longText, 40};
    // The small symbol is damaged at exactly its capacity of 9. ECI codeword 27 reads as ECI
    // 000026, and the backslash in "x\y" is doubled under it.
    Job two{small, eci, 9, "]d4\\000026x\\\\y", 9};

    std::thread first(DecodeRepeatedly, std::ref(one));
    std::thread second(DecodeRepeatedly, std::ref(two));
    first.join();
    second.join();
    EXPECT_EQ(one.mismatches, 0);
    EXPECT_EQ(two.mismatches, 0);
}

}  // namespace
