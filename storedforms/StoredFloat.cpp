/*
 * Turns the stored bytes of a number into its text spelling, and a parsed decimal number back into
 * such bytes. Writing checks the byte count, gets decimal digits from ShortestDecimal or
 * RoundedDecimal, chooses fixed point or an exponent by where the decimal point falls, and adds
 * the suffix that tells the kinds apart. Reading goes through EncodeDecimal for the binary
 * floating-point kinds. A currency takes its own way in both directions, because its eight bytes
 * are a signed integer. A value that cannot be spelled or stored comes back as an empty optional,
 * not as an exception.
 */
#include "StoredFloat.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace htmlpopup {

namespace {

using Kind = StoredValue::Kind;

// The platform writes an extended value with 18 decimals, and a single one with
// 15 significant digits; the others print as general numbers, in fixed point up
// to 15 integer digits.
constexpr int kExtendedDecimals = 18;
// Nine significant digits already tell any two singles apart, so text rounded to 15 still reads
// back to the same four bytes.
constexpr int kSingleDigits = 15;
constexpr int kGeneralIntegerDigits = 15;
// Fixed point for an extended value from 1E-18 up to 16 integer digits.
constexpr int kExtendedIntegerDigits = 16;

// A date is stored as a double. A currency would get that layout too, so it has to be dealt with
// before this is called.
const BinaryFloatLayout& LayoutOf(Kind kind) {
    if (kind == Kind::Extended) return kExtendedLayout;
    if (kind == Kind::Single) return kSingleLayout;
    return kDoubleLayout;
}

// The digit at `index` of the digits, '0' outside them.
char DigitAt(const DecimalNumber& number, int index) {
    return index >= 0 && index < static_cast<int>(number.Digits.size()) ? number.Digits[index]
                                                                        : '0';
}

std::string Sign(const DecimalNumber& number) {
    return number.Negative ? "-" : "";
}

std::string FormatFixed(const DecimalNumber& number, int minDecimals) {
    // Zero has no digits; a point of 1 makes the loop below write the single 0 that stands before
    // the decimals.
    const int point = number.Digits.empty() ? 1 : number.PointPosition();
    std::string text = Sign(number);
    if (point <= 0) text += '0';
    for (int i = 0; i < point; ++i) text += DigitAt(number, i);
    const int decimals = std::max(minDecimals, static_cast<int>(number.Digits.size()) - point);
    if (decimals > 0) text += '.';
    // With digits 5 and exponent -3 the point is -2, so the three decimals come from indexes -2,
    // -1 and 0, which gives 0.005.
    for (int i = 0; i < decimals; ++i) text += DigitAt(number, point + i);
    return text;
}

std::string FormatScientific(const DecimalNumber& number) {
    std::string text = Sign(number) + number.Digits.substr(0, 1);
    if (number.Digits.size() > 1) text += "." + number.Digits.substr(1);
    // One digit stands before the point, hence the - 1: digits 15 with exponent -31 have their
    // point at -29 and print as 1.5E-30.
    return text + "E" + std::to_string(number.PointPosition() - 1);
}

// Fixed point without trailing zeros between 1E-5 and 15 integer digits, else
// with an exponent.
std::string FormatGeneral(const DecimalNumber& number) {
    const int point = number.PointPosition();
    // 1E-5 has its point at -4 and prints as 0.00001; 1E-6 has it at -5 and takes the exponent.
    // Zero is caught first, since it has no leading digit for the scientific form.
    if (number.Digits.empty() || (point >= -4 && point <= kGeneralIntegerDigits))
        return FormatFixed(number, 0);
    return FormatScientific(number);
}

std::string FormatExtended(const DecimalNumber& number) {
    const int point = number.PointPosition();
    if (number.Digits.empty() ||
        (point >= 1 - kExtendedDecimals && point <= kExtendedIntegerDigits))
        return FormatFixed(number, kExtendedDecimals);
    return FormatScientific(number);
}

std::int64_t CurrencyCount(const StoredValue& value) {
    std::uint64_t raw = 0;
    // Goes from the highest byte down, as the lowest is stored first: 98 3A followed by six zero
    // bytes gives 15000. Needs all eight bytes, which StoredNumberText checks beforehand.
    for (int k = 7; k >= 0; --k) raw = (raw << 8) | value.Bytes[k];
    return static_cast<std::int64_t>(raw);
}

std::optional<StoredValue> CurrencyFromDecimal(const DecimalNumber& number) {
    // Below 0.1 it rounds to nothing; from 10^19 on it is beyond 64 bits.
    const int point = number.PointPosition();
    if (!number.Digits.empty() && point > 19) return std::nullopt;
    std::uint64_t magnitude = 0;
    if (!number.Digits.empty() && point >= 0) {
        DecimalFraction fraction = AsFraction(number);
        magnitude = fraction.Numerator.DivideSmallQuotient(fraction.Denominator);
        // The division has left its remainder in Numerator, and that decides the rounding: 2.5
        // stays 2 and 3.5 becomes 4.
        if (RoundsUpToNearestEven(fraction.Numerator, fraction.Denominator, (magnitude & 1) != 0)) {
            if (magnitude == std::numeric_limits<std::uint64_t>::max()) return std::nullopt;
            ++magnitude;
        }
    }
    // Two's complement reaches one further below zero, so a magnitude of 2^63 is accepted only
    // with a minus sign.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) +
        (number.Negative ? 1 : 0);
    if (magnitude > limit) return std::nullopt;
    const std::uint64_t raw = number.Negative ? 0 - magnitude : magnitude;
    std::vector<std::uint8_t> bytes(8);
    for (int k = 0; k < 8; ++k) bytes[k] = static_cast<std::uint8_t>(raw >> (8 * k));
    return StoredValue::MakeNumber(Kind::Currency, std::move(bytes));
}

}  // namespace

bool IsStoredNumberKind(Kind kind) {
    return StoredNumberSize(kind) != 0;
}

std::size_t StoredNumberSize(Kind kind) {
    switch (kind) {
        case Kind::Extended:
            return 10;
        case Kind::Single:
            return 4;
        case Kind::Double:
        case Kind::Currency:
        case Kind::Date:
            return 8;
        default:
            return 0;
    }
}

std::string StoredNumberKindName(Kind kind) {
    switch (kind) {
        case Kind::Extended:
            return "extended (10-byte)";
        case Kind::Single:
            return "single (4-byte)";
        case Kind::Double:
            return "double (8-byte)";
        case Kind::Currency:
            return "currency";
        case Kind::Date:
            return "date";
        default:
            return "non-number";
    }
}

std::optional<Kind> StoredNumberKindOfSuffix(char suffix) {
    switch (suffix) {
        case 's':
        case 'S':
            return Kind::Single;
        case 'c':
        case 'C':
            return Kind::Currency;
        case 'd':
        case 'D':
            return Kind::Date;
        case 'f':
        case 'F':
            return Kind::Double;
        default:
            return std::nullopt;
    }
}

std::optional<std::string> StoredNumberText(const StoredValue& value) {
    // Kinds that are not numbers have size 0, which an empty Bytes would match, so the second test
    // is what turns those away.
    if (value.Bytes.size() != StoredNumberSize(value.ValueKind) || value.Bytes.empty())
        return std::nullopt;
    const std::uint8_t* bytes = value.Bytes.data();
    switch (value.ValueKind) {
        case Kind::Currency:
            return std::to_string(CurrencyCount(value)) + "c";
        case Kind::Single:
            if (auto number = RoundedDecimal(kSingleLayout, bytes, kSingleDigits))
                return FormatGeneral(*number) + "s";
            return std::nullopt;
        case Kind::Extended:
            if (auto number = ShortestDecimal(kExtendedLayout, bytes))
                return FormatExtended(*number);
            return std::nullopt;
        default:
            if (auto number = ShortestDecimal(kDoubleLayout, bytes))
                return FormatGeneral(*number) + (value.ValueKind == Kind::Date ? "d" : "f");
            return std::nullopt;
    }
}

std::optional<StoredValue> StoredNumberFromDecimal(Kind kind, const DecimalNumber& number) {
    if (kind == Kind::Currency) return CurrencyFromDecimal(number);
    if (!IsStoredNumberKind(kind)) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes = EncodeDecimal(LayoutOf(kind), number);
    if (!bytes) return std::nullopt;
    return StoredValue::MakeNumber(kind, std::move(*bytes));
}

}  // namespace htmlpopup
