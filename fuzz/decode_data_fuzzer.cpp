// The data encodation decoder on any codeword stream up to the largest
// symbol's data capacity. Input: the symbology identifier modifier left by an
// earlier symbol (one of -1, 2 .. 6), the text buffer (0: the record's own,
// 1 .. 255: a buffer of exactly that many bytes), then the codewords.
// The text must stay inside its buffer, be terminated after the reported
// length, and a second decoding of the same data from the same state must
// give the same result: nothing but the documented fields carries over.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "DecodingFuzzAccess.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "StatusCodes.h"
#include "decoding/SymbolTable.h"

namespace {

int LargestDataCapacity()
{
    int most = 0;
    for (int i = 0; i < dm::kSymbolSizeCount; ++i)
        most = std::max(most, dm::DataCodewordCount(i));
    return most;
}

constexpr int kModifiers[] = {-1, 2, 3, 4, 5, 6};

struct Outcome {
    int status;
    int length;
    std::vector<char> text;
    int fnc1;
    int saPosition;
    int saTotal;
};

Outcome DecodeOnce(CcDMRead& driver, CcDMCode& code, int modifier, const std::vector<unsigned char>& codewords,
                   int capacity)
{
    DecodingTestAccess::SetFnc1(code, modifier);
    // An exact heap buffer: one byte too far is an AddressSanitizer report.
    std::vector<char> own;
    char* text = DecodingTestAccess::Text(code);
    if (capacity != CcDMCode::kTextBufferSize) {
        own.resize(static_cast<std::size_t>(capacity));
        text = own.data();
    }
    int length = -1;
    const int status = DecodingTestAccess::Decode(driver, code, codewords.data(), static_cast<int>(codewords.size()),
                                                  text, capacity, length);
    FUZZ_CHECK(status == dm::kNoErrors || status == dm::kInvalidData);
    FUZZ_CHECK(length >= 0 && length < capacity);
    FUZZ_CHECK(text[length] == 0);
    return {status, length, std::vector<char>(text, text + length), DecodingTestAccess::Fnc1(code),
            DecodingTestAccess::SAPosition(driver), DecodingTestAccess::SATotal(driver)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const int kMaxCount = LargestDataCapacity();
    dmfuzz::ByteReader in(data, size);
    const int modifier = kModifiers[in.U8() % 6];
    const int capacityChoice = in.U8();
    const int capacity = capacityChoice == 0 ? CcDMCode::kTextBufferSize : capacityChoice;
    const std::size_t count = std::min(in.RestSize(), static_cast<std::size_t>(kMaxCount));
    // Exactly `count` codewords on the heap: reading past the data is caught.
    const std::vector<unsigned char> codewords(in.Rest(), in.Rest() + count);

    CcDMCode code;
    CcDMRead driver;
    const Outcome first = DecodeOnce(driver, code, modifier, codewords, capacity);
    const Outcome again = DecodeOnce(driver, code, modifier, codewords, capacity);
    FUZZ_CHECK(first.status == again.status && first.length == again.length && first.text == again.text);
    FUZZ_CHECK(first.fnc1 == again.fnc1 && first.saPosition == again.saPosition && first.saTotal == again.saTotal);
    return 0;
}
