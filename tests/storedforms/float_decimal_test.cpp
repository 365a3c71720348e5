// Exact conversion between the three binary layouts and decimal digits: values
// whose digits are known, decimals that round at ties and at the ends of each
// range, encodings that have no digits, and random values checked against the
// C++ library's own conversions.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "FloatDecimal.h"

namespace htmlpopup {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Hexadecimal as the value reads, most significant byte first; little-endian bytes.
Bytes FromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = hex.size(); i >= 2; i -= 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i - 2, 2), nullptr, 16)));
    return bytes;
}

// "-123e-4" as a DecimalNumber; digits as given (the tests give them normalized).
DecimalNumber Decimal(const std::string& text) {
    DecimalNumber number;
    std::size_t at = 0;
    number.Negative = text[0] == '-';
    if (number.Negative) ++at;
    const std::size_t e = text.find('e');
    number.Digits = text.substr(at, e - at);
    if (number.Digits == "0") number.Digits.clear();
    if (e != std::string::npos) number.Exponent = std::stoi(text.substr(e + 1));
    return number;
}

// The shortest digits with a decimal exponent, as the library writes them too.
std::string Scientific(const DecimalNumber& number) {
    std::string text = number.Negative ? "-" : "";
    if (number.Digits.empty()) return text + "0e0";
    text += number.Digits.substr(0, 1);
    if (number.Digits.size() > 1) text += "." + number.Digits.substr(1);
    return text + "e" + std::to_string(number.PointPosition() - 1);
}

struct Known {
    const BinaryFloatLayout* Layout;
    const char* Hex;
    const char* Shortest;
};

const Known kKnown[] = {
    {&kDoubleLayout, "3FB999999999999A", "1e-1"},
    {&kDoubleLayout, "0000000000000001", "5e-324"},
    {&kDoubleLayout, "0010000000000000", "22250738585072014e-324"},
    {&kDoubleLayout, "7FEFFFFFFFFFFFFF", "17976931348623157e292"},
    {&kDoubleLayout, "8000000000000000", "-0"},
    {&kSingleLayout, "3DCCCCCD", "1e-1"},
    {&kSingleLayout, "00000001", "1e-45"},
    {&kSingleLayout, "7F7FFFFF", "34028235e31"},
    {&kExtendedLayout, "3FFBCCCCCCCCCCCCCCCD", "1e-1"},
    {&kExtendedLayout, "400DF0E0000000000000", "30832e0"},
    {&kExtendedLayout, "C00AA55D555555554F78", "-2645833333333333e-12"},
    {&kExtendedLayout, "00000000000000000001", "4e-4951"},
    {&kExtendedLayout, "00018000000000000000", "33621031431120935063e-4951"},
    {&kExtendedLayout, "7FFEFFFFFFFFFFFFFFFF", "1189731495357231765e4914"},
    // Both ...474 and ...475 read back; the exact value ...474560 is nearer the latter.
    {&kExtendedLayout, "404BFF5D67629B83A20D", "150740806252292225475e3"},
};

TEST(FloatDecimal, KnownValuesGiveTheirShortestDigitsAndBack) {
    for (const Known& known : kKnown) {
        const Bytes bytes = FromHex(known.Hex);
        const std::optional<DecimalNumber> digits = ShortestDecimal(*known.Layout, bytes.data());
        ASSERT_TRUE(digits) << known.Hex;
        EXPECT_EQ(Scientific(*digits), Scientific(Decimal(known.Shortest))) << known.Hex;
        EXPECT_EQ(EncodeDecimal(*known.Layout, *digits), bytes) << known.Hex;
    }
}

TEST(FloatDecimal, DecimalsRoundToNearestTiesToEvenAndStopAtTheRange) {
    struct Case {
        const BinaryFloatLayout* Layout;
        const char* Decimal;
        const char* Hex;  // empty: beyond the largest value
    };
    const Case cases[] = {
        {&kDoubleLayout, "9007199254740993e0", "4340000000000000"},  // tie: to even
        {&kDoubleLayout, "9007199254740995e0", "4340000000000002"},
        {&kDoubleLayout, "24703282292062328e-340", "0000000000000001"},  // above half the least
        {&kDoubleLayout, "24703282292062327e-340", "0000000000000000"},  // below it
        {&kDoubleLayout, "-1e-400", "8000000000000000"},
        {&kDoubleLayout, "18e307", ""},
        {&kSingleLayout, "34028235e31", "7F7FFFFF"},
        {&kSingleLayout, "34028236e31", ""},
        {&kExtendedLayout, "18e-4952", "00000000000000000000"},
        {&kExtendedLayout, "19e-4952", "00000000000000000001"},
        {&kExtendedLayout, "11897314953572317650e4913", "7FFEFFFFFFFFFFFFFFFF"},
        {&kExtendedLayout, "119e4930", ""},
        {&kExtendedLayout, "1e-99999999", "00000000000000000000"},
        {&kExtendedLayout, "1e99999999", ""},
    };
    for (const Case& c : cases) {
        const std::optional<Bytes> bytes = EncodeDecimal(*c.Layout, Decimal(c.Decimal));
        if (*c.Hex == '\0') {
            EXPECT_FALSE(bytes) << c.Decimal;
        } else {
            EXPECT_EQ(bytes, FromHex(c.Hex)) << c.Decimal;
        }
    }
}

TEST(FloatDecimal, EncodingsThatNoDecimalReadsBackToHaveNoDigits) {
    struct Case {
        const BinaryFloatLayout* Layout;
        const char* Hex;
    };
    const Case cases[] = {
        {&kDoubleLayout, "7FF0000000000000"},        // infinity
        {&kDoubleLayout, "FFF8000000000000"},        // NaN
        {&kSingleLayout, "7F800001"},                // NaN
        {&kExtendedLayout, "7FFF8000000000000000"},  // infinity
        {&kExtendedLayout, "7FFF0000000000000000"},  // pseudo-infinity: no integer bit
        {&kExtendedLayout, "00008000000000000000"},  // pseudo-denormal: integer bit at exponent 0
        {&kExtendedLayout, "3FFF4000000000000000"},  // unnormal: no integer bit
    };
    for (const Case& c : cases) {
        const Bytes bytes = FromHex(c.Hex);
        EXPECT_FALSE(ShortestDecimal(*c.Layout, bytes.data())) << c.Hex;
        EXPECT_FALSE(RoundedDecimal(*c.Layout, bytes.data(), 15)) << c.Hex;
    }
}

TEST(FloatDecimal, RoundedDigitsRoundHalvesAwayFromZero) {
    struct Case {
        const BinaryFloatLayout* Layout;
        const char* Hex;
        int Count;
        const char* Expected;
    };
    const Case cases[] = {
        {&kSingleLayout, "3DCCCCCD", 15, "100000001490116e-15"},  // 0.1 as a single
        {&kDoubleLayout, "3FD0000000000000", 1, "3e-1"},          // 0.25
        {&kDoubleLayout, "BFD0000000000000", 1, "-3e-1"},         // -0.25
        {&kDoubleLayout, "4023000000000000", 1, "1e1"},           // 9.5 carries into a digit
        {&kDoubleLayout, "4058E00000000000", 2, "1e2"},           // 99.5
        {&kDoubleLayout, "0000000000000000", 15, "0"},
    };
    for (const Case& c : cases) {
        const Bytes bytes = FromHex(c.Hex);
        const std::optional<DecimalNumber> digits =
            RoundedDecimal(*c.Layout, bytes.data(), c.Count);
        ASSERT_TRUE(digits) << c.Hex;
        EXPECT_EQ(Scientific(*digits), Scientific(Decimal(c.Expected))) << c.Hex;
    }
}

// "1.25e-3" as written by std::to_chars, in the form Decimal() reads: "125e-5".
std::string ToDecimal(const std::string& scientific) {
    const std::size_t e = scientific.find('e');
    std::string mantissa = scientific.substr(0, e);
    const std::size_t point = mantissa.find('.');
    int exponent = std::stoi(scientific.substr(e + 1));
    if (point != std::string::npos) {
        exponent -= static_cast<int>(mantissa.size() - point - 1);
        mantissa.erase(point, 1);
    }
    return mantissa + "e" + std::to_string(exponent);
}

// The library's shortest digits (std::to_chars) and its correctly rounded
// reading (strtod, strtof, strtold) are independent references. The extended
// layout is the host's long double on x86-64 only; there the library may pick
// the other of two equally short digits, so its count is compared and the digits
// are read back.
template <class Float>
void CheckAgainstTheLibrary(const BinaryFloatLayout& layout, const Bytes& bytes) {
    const std::optional<DecimalNumber> digits = ShortestDecimal(layout, bytes.data());
    ASSERT_TRUE(digits);
    const std::string ours = Scientific(*digits);
    EXPECT_EQ(EncodeDecimal(layout, *digits), bytes) << ours;
    Float value;
    std::memcpy(&value, bytes.data(), layout.Bytes);
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const DecimalNumber library = Decimal(ToDecimal(std::string(buffer, written.ptr)));
    if (layout.Bytes == 10) {
        EXPECT_EQ(digits->Digits.size(), library.Digits.size()) << ours;
        const Float back = std::strtold(ours.c_str(), nullptr);
        EXPECT_EQ(std::memcmp(&back, bytes.data(), layout.Bytes), 0) << ours;
    } else {
        const Float back = layout.Bytes == 4 ? std::strtof(ours.c_str(), nullptr)
                                             : std::strtod(ours.c_str(), nullptr);
        EXPECT_EQ(back, value) << ours;
        EXPECT_EQ(ours, Scientific(library));
    }
}

TEST(FloatDecimal, RandomValuesAgreeWithTheLibrary) {
    constexpr bool kLongDoubleIsExtended = std::numeric_limits<long double>::digits == 64 &&
                                           std::numeric_limits<long double>::max_exponent == 16384;
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 3000; ++i) {
        Bytes eight(8);
        std::uint64_t bits = random();
        for (int k = 0; k < 8; ++k) eight[k] = static_cast<std::uint8_t>(bits >> (8 * k));
        if (((bits >> 52) & 0x7FF) != 0x7FF) CheckAgainstTheLibrary<double>(kDoubleLayout, eight);
        const Bytes four(eight.begin(), eight.begin() + 4);
        if (((bits >> 23) & 0xFF) != 0xFF) CheckAgainstTheLibrary<float>(kSingleLayout, four);
        if (!kLongDoubleIsExtended) continue;
        // Canonical extended encodings: the integer bit as the exponent says; half of
        // them near 1, the rest anywhere in the range.
        std::uint64_t mantissa = random();
        const int exponent = i % 2 ? static_cast<int>(random() % 0x7FFF)
                                   : 16383 + static_cast<int>(random() % 129) - 64;
        mantissa = exponent == 0 ? mantissa >> 1 : mantissa | (std::uint64_t{1} << 63);
        const int sign = static_cast<int>(random() & 1);
        Bytes ten(10);
        for (int k = 0; k < 8; ++k) ten[k] = static_cast<std::uint8_t>(mantissa >> (8 * k));
        ten[8] = static_cast<std::uint8_t>(exponent);
        ten[9] = static_cast<std::uint8_t>((exponent >> 8) | (sign << 7));
        CheckAgainstTheLibrary<long double>(kExtendedLayout, ten);
    }
    // Decimals of up to 17 digits anywhere in the ranges, read by both.
    for (int i = 0; i < 3000; ++i) {
        const std::string text = std::to_string(random() % 100000000000000000ULL) + "e" +
                                 std::to_string(static_cast<int>(random() % 760) - 380);
        DecimalNumber number;
        number.Digits = text.substr(0, text.find('e'));
        number.Exponent = std::stoi(text.substr(text.find('e') + 1));
        while (!number.Digits.empty() && number.Digits.back() == '0') {
            number.Digits.pop_back();
            ++number.Exponent;
        }
        if (number.Digits.empty()) continue;
        const double reference = std::strtod(text.c_str(), nullptr);
        const std::optional<Bytes> ours = EncodeDecimal(kDoubleLayout, number);
        if (reference == std::numeric_limits<double>::infinity()) {
            EXPECT_FALSE(ours) << text;
        } else {
            ASSERT_TRUE(ours) << text;
            EXPECT_EQ(std::memcmp(ours->data(), &reference, 8), 0) << text;
        }
        if (!kLongDoubleIsExtended) continue;
        const long double extended = std::strtold(text.c_str(), nullptr);
        const std::optional<Bytes> ten = EncodeDecimal(kExtendedLayout, number);
        ASSERT_TRUE(ten) << text;
        EXPECT_EQ(std::memcmp(ten->data(), &extended, 10), 0) << text;
    }
}

}  // namespace
}  // namespace htmlpopup
