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

#include "CcDMCode.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "decoding/DecodeData.h"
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

Outcome DecodeOnce(int modifier, const std::vector<unsigned char>& codewords, int capacity)
{
    int fnc1 = modifier;
    // An exact heap buffer: one byte too far is an AddressSanitizer report.
    std::vector<char> text(static_cast<std::size_t>(capacity));
    const dm::decoding::DecodedText decoded = dm::decoding::DecodeData(codewords, fnc1, text.data(), capacity);
    const int length = decoded.Length;
    FUZZ_CHECK(decoded.Result == dm::ReadStatus::Ok || decoded.Result == dm::ReadStatus::InvalidData);
    FUZZ_CHECK(length >= 0 && length < capacity);
    FUZZ_CHECK(text[static_cast<std::size_t>(length)] == 0);
    return {decoded.Result == dm::ReadStatus::Ok ? 130 : 133, length,
            std::vector<char>(text.begin(), text.begin() + length), fnc1, decoded.SAPosition, decoded.SATotal};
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

    const Outcome first = DecodeOnce(modifier, codewords, capacity);
    const Outcome again = DecodeOnce(modifier, codewords, capacity);
    FUZZ_CHECK(first.status == again.status && first.length == again.length && first.text == again.text);
    FUZZ_CHECK(first.fnc1 == again.fnc1 && first.saPosition == again.saPosition && first.saTotal == again.saTotal);
    return 0;
}
