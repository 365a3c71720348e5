// An unsigned integer of any size, with only the operations that exact conversion
// between binary floating-point values and decimal digits needs: multiplying by
// small numbers and powers of ten and two, adding, subtracting and comparing.
// Every value is exact; nothing rounds. Sizes stay bounded by what the callers
// allow (the widest is about 40,000 bits, for the extremes of the 80-bit type).
#pragma once

#include <cstdint>
#include <vector>

namespace htmlpopup {

class BigUnsigned {
public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);

    bool IsZero() const { return limbs_.empty(); }
    // The number of bits up to the highest one set; 0 for zero.
    int BitLength() const;
    // The low 64 bits.
    std::uint64_t Low64() const;

    BigUnsigned& MultiplySmall(std::uint32_t factor);
    BigUnsigned& AddSmall(std::uint32_t addend);
    BigUnsigned& MultiplyByPowerOfTen(int exponent);
    BigUnsigned& Multiply(const BigUnsigned& other);
    BigUnsigned& ShiftLeft(int bits);
    BigUnsigned& Add(const BigUnsigned& other);
    // Subtracts `other`, which must not be larger.
    BigUnsigned& Subtract(const BigUnsigned& other);

    // Divides by `divisor` when the quotient fits in 64 bits (the caller knows it
    // does from the bit lengths); keeps the remainder in place of the value.
    std::uint64_t DivideSmallQuotient(const BigUnsigned& divisor);

    // -1, 0 or 1 as this is less than, equal to or greater than `other`.
    int Compare(const BigUnsigned& other) const;
    bool operator<(const BigUnsigned& other) const { return Compare(other) < 0; }
    bool operator<=(const BigUnsigned& other) const { return Compare(other) <= 0; }
    bool operator==(const BigUnsigned& other) const { return limbs_ == other.limbs_; }

private:
    void Trim();

    std::vector<std::uint32_t> limbs_;  // least significant first, no high zero limbs
};

BigUnsigned operator+(BigUnsigned a, const BigUnsigned& b);
BigUnsigned Shifted(BigUnsigned value, int bits);

}  // namespace htmlpopup
