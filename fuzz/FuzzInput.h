// Reads a fuzzer's input front to back: fixed-size fields first, then the
// rest as payload. Past the end every field reads as zero, so any input,
// even an empty one, gives a complete set of values. The seed generator
// writes its files with ByteWriter in the same order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dmfuzz {

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t U8() { return at_ < size_ ? data_[at_++] : 0; }
    std::int16_t I16() { return static_cast<std::int16_t>(U8() | U8() << 8); }
    std::int32_t I32()
    {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v |= static_cast<std::uint32_t>(U8()) << (8 * k);
        return static_cast<std::int32_t>(v);
    }

    const std::uint8_t* Rest() const { return data_ + at_; }
    std::size_t RestSize() const { return size_ - at_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class ByteWriter {
public:
    void U8(int v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void I16(int v)
    {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void I32(std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        for (int k = 0; k < 4; ++k)
            U8(static_cast<int>((u >> (8 * k)) & 0xFF));
    }
    void Bytes(const std::vector<std::uint8_t>& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

    std::vector<std::uint8_t> bytes;
};

}  // namespace dmfuzz
