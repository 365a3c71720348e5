// Reads a fuzzer's input as a few option values followed by a payload: every
// option read takes bytes off the front (zero once the input is used up), and
// what is left is the payload. Lets one input choose the options and the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace htmlpopup::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int8_t SignedByte() { return static_cast<std::int8_t>(Byte()); }
    // A signed 16-bit value, little-endian.
    int Word() {
        const int low = Byte();
        return static_cast<std::int16_t>(low | Byte() << 8);
    }
    bool Bit(std::uint8_t flags, int bit) const { return ((flags >> bit) & 1) != 0; }

    const std::uint8_t* Rest() const { return data_ + at_; }
    std::size_t RestSize() const { return size_ - at_; }
    std::string RestAsString() const {
        return std::string(reinterpret_cast<const char*>(Rest()), RestSize());
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace htmlpopup::fuzz
