// Exact conversion between binary floating-point values and decimal digits, for
// the three layouts the stored form holds: IEEE single (4 bytes), IEEE double (8
// bytes) and the 80-bit extended of the x87 (10 bytes: a 64-bit mantissa that
// carries its integer bit, a 15-bit exponent and the sign), all little-endian.
//
// The arithmetic is done on big integers, so no digit depends on the host's own
// floating-point types: reading rounds to the nearest value (ties to even, as the
// platform's reader does), and the shortest digits of a value read back to the
// same bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BigUnsigned.h"

namespace htmlpopup {

struct BinaryFloatLayout {
    int Bytes;
    int MantissaBits;  // significant bits, the integer bit included
    int ExponentBits;
    bool ExplicitIntegerBit;  // true for the extended layout
};

constexpr BinaryFloatLayout kSingleLayout = {4, 24, 8, false};
constexpr BinaryFloatLayout kDoubleLayout = {8, 53, 11, false};
constexpr BinaryFloatLayout kExtendedLayout = {10, 64, 15, true};

// A decimal number: (Negative ? -1 : 1) × Digits × 10^Exponent. Digits are '0'..'9'
// without leading or trailing zeros; empty for zero (which keeps its sign).
struct DecimalNumber {
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;

    // Where the decimal point falls: the value is 0.Digits × 10^PointPosition().
    int PointPosition() const { return static_cast<int>(Digits.size()) + Exponent; }
    bool operator==(const DecimalNumber& other) const {
        return Negative == other.Negative && Digits == other.Digits && Exponent == other.Exponent;
    }
};

// The magnitude of `number` as Numerator / Denominator, one of them a power of ten.
struct DecimalFraction {
    BigUnsigned Numerator;
    BigUnsigned Denominator;
};
DecimalFraction AsFraction(const DecimalNumber& number);

// Whether a quotient whose division left `remainder` of `divisor` rounds up to the
// nearest, ties to even.
bool RoundsUpToNearestEven(const BigUnsigned& remainder, const BigUnsigned& divisor,
                           bool quotientOdd);

// The value of `bytes` (layout.Bytes of them) in the fewest digits that read back
// to the same bytes; nothing when they hold no finite number: an infinity, a NaN,
// or an encoding of the extended layout that its own arithmetic never produces
// (pseudo-denormal, unnormal), which no decimal reads back to.
std::optional<DecimalNumber> ShortestDecimal(const BinaryFloatLayout& layout,
                                             const std::uint8_t* bytes);

// The value of `bytes` rounded to `significantDigits` digits (halves away from
// zero); nothing where ShortestDecimal gives nothing.
std::optional<DecimalNumber> RoundedDecimal(const BinaryFloatLayout& layout,
                                            const std::uint8_t* bytes, int significantDigits);

// The bytes of the value nearest to `number`; nothing when that is beyond the
// layout's largest finite value. Numbers too small for the layout become zero.
// `number` holds at most a few thousand digits and an exponent within ±10^8 (the
// text reader sees to both).
std::optional<std::vector<std::uint8_t>> EncodeDecimal(const BinaryFloatLayout& layout,
                                                       const DecimalNumber& number);

}  // namespace htmlpopup
