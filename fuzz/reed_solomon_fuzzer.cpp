// The Reed-Solomon decoder on any codeword buffer for every symbol size.
// Input: size (index into the symbol table, modulo its length), buffer
// choice (0 the symbol's codeword count, 1 shorter, 2 longer, 3 the count
// without an error count), the amount for 1 and 2, then the codewords.
// A success must leave every block a code word: decoding the result again
// finds nothing to correct.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "decoding/ReedSolomon.h"
#include "decoding/SymbolTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    dmfuzz::ByteReader in(data, size);
    const int index = in.U8() % dm::kTableSizeCount;
    const int choice = in.U8() % 4;
    const int amount = in.U8();
    const dm::SymbolAttributes& a = dm::kSymbolTable[index];
    const int needed = dm::CodewordBufferSize(a);
    int length = needed;
    if (choice == 1)
        length = needed - 1 - amount % needed;
    else if (choice == 2)
        length = needed + amount;

    std::vector<unsigned char> codewords(static_cast<std::size_t>(length));
    std::copy_n(in.Rest(), std::min(codewords.size(), in.RestSize()), codewords.begin());
    const std::vector<unsigned char> original = codewords;

    constexpr int kUntouched = 0x5EED;
    int errorCount = kUntouched;
    const dm::ReadStatus status = dm::decoding::RSDecode(codewords, a.columns, a.rows, choice == 3 ? nullptr : &errorCount);
    FUZZ_CHECK(status == dm::ReadStatus::Ok || status == dm::ReadStatus::TooManyErrors);
    if (choice == 1) {
        // Too short for the symbol: refused before anything is touched.
        FUZZ_CHECK(status == dm::ReadStatus::TooManyErrors && errorCount == kUntouched && codewords == original);
        return 0;
    }
    if (choice == 3)
        return 0;
    const int correctable = a.blocks * (a.eccPerBlock / 2);
    if (status == dm::ReadStatus::TooManyErrors) {
        FUZZ_CHECK(errorCount == -1);
        return 0;
    }
    FUZZ_CHECK(errorCount >= 0 && errorCount <= correctable);
    int changed = 0;
    for (std::size_t i = 0; i < codewords.size(); ++i)
        changed += codewords[i] != original[i];
    FUZZ_CHECK(changed <= errorCount);
    FUZZ_CHECK(std::equal(codewords.begin() + needed, codewords.end(), original.begin() + needed));

    int again = kUntouched;
    std::vector<unsigned char> corrected = codewords;
    FUZZ_CHECK(dm::decoding::RSDecode(corrected, a.columns, a.rows, &again) == dm::ReadStatus::Ok);
    FUZZ_CHECK(again == 0 && corrected == codewords);
    return 0;
}
