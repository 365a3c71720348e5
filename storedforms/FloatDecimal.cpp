#include "FloatDecimal.h"

#include <cmath>

namespace htmlpopup {

namespace {

constexpr double kLog10Of2 = 0.30102999566398120;

// A finite value as Mantissa × 2^Exponent, the mantissa below 2^MantissaBits.
struct Unpacked {
    bool Negative = false;
    std::uint64_t Mantissa = 0;
    int Exponent = 0;
};

int Bias(const BinaryFloatLayout& layout) {
    return (1 << (layout.ExponentBits - 1)) - 1;
}

// The exponent of the smallest values (the denormals and the lowest binade).
int MinExponent(const BinaryFloatLayout& layout) {
    return 1 - Bias(layout) - (layout.MantissaBits - 1);
}

int MaxBiasedExponent(const BinaryFloatLayout& layout) {
    return (1 << layout.ExponentBits) - 2;
}

std::uint64_t IntegerBit(const BinaryFloatLayout& layout) {
    return std::uint64_t{1} << (layout.MantissaBits - 1);
}

std::uint64_t MaxMantissa(const BinaryFloatLayout& layout) {
    return layout.MantissaBits == 64 ? ~std::uint64_t{0}
                                     : (std::uint64_t{1} << layout.MantissaBits) - 1;
}

std::uint64_t LittleEndian(const std::uint8_t* bytes, int count) {
    std::uint64_t value = 0;
    for (int k = count - 1; k >= 0; --k) value = (value << 8) | bytes[k];
    return value;
}

// Sign, biased exponent and the stored mantissa bits of the layout.
struct Fields {
    bool Negative;
    int BiasedExponent;
    std::uint64_t Mantissa;
};

Fields SplitFields(const BinaryFloatLayout& layout, const std::uint8_t* bytes) {
    if (layout.ExplicitIntegerBit) {
        const std::uint64_t top = LittleEndian(bytes + 8, 2);
        return {(top >> 15) != 0, static_cast<int>(top & 0x7FFF), LittleEndian(bytes, 8)};
    }
    const int fractionBits = layout.MantissaBits - 1;
    const std::uint64_t raw = LittleEndian(bytes, layout.Bytes);
    const int signBit = 8 * layout.Bytes - 1;
    return {((raw >> signBit) & 1) != 0,
            static_cast<int>((raw >> fractionBits) & ((1u << layout.ExponentBits) - 1)),
            raw & ((std::uint64_t{1} << fractionBits) - 1)};
}

std::optional<Unpacked> Unpack(const BinaryFloatLayout& layout, const std::uint8_t* bytes) {
    const Fields fields = SplitFields(layout, bytes);
    if (fields.BiasedExponent == MaxBiasedExponent(layout) + 1) return std::nullopt;  // Inf, NaN
    Unpacked value;
    value.Negative = fields.Negative;
    value.Mantissa = fields.Mantissa;
    const bool denormal = fields.BiasedExponent == 0;
    value.Exponent = MinExponent(layout) + (denormal ? 0 : fields.BiasedExponent - 1);
    if (layout.ExplicitIntegerBit) {
        // The integer bit must say what the exponent says, or the encoding is one
        // that reads back differently.
        const bool integerBit = (fields.Mantissa & IntegerBit(layout)) != 0;
        if (integerBit == denormal) return std::nullopt;
    } else if (!denormal) {
        value.Mantissa |= IntegerBit(layout);
    }
    return value;
}

std::vector<std::uint8_t> Pack(const BinaryFloatLayout& layout, const Unpacked& value) {
    const bool denormal = value.Mantissa < IntegerBit(layout);
    const std::uint64_t biased =
        denormal ? 0 : static_cast<std::uint64_t>(value.Exponent - MinExponent(layout) + 1);
    std::uint64_t low = 0;
    std::uint64_t high = 0;  // the bytes beyond the first eight (extended only)
    if (layout.ExplicitIntegerBit) {
        low = value.Mantissa;
        high = biased | (value.Negative ? 0x8000 : 0);
    } else {
        const int fractionBits = layout.MantissaBits - 1;
        low = (value.Mantissa & (IntegerBit(layout) - 1)) | (biased << fractionBits) |
              (static_cast<std::uint64_t>(value.Negative) << (8 * layout.Bytes - 1));
    }
    std::vector<std::uint8_t> bytes(layout.Bytes);
    for (int k = 0; k < layout.Bytes; ++k)
        bytes[k] = static_cast<std::uint8_t>(k < 8 ? low >> (8 * k) : high >> (8 * (k - 8)));
    return bytes;
}

// A first guess at the decimal point position of a value of `bits` bits times
// 2^exponent; the callers correct it by one where needed.
int EstimatePointPosition(int bits, int exponent) {
    return static_cast<int>(std::ceil((bits - 1 + exponent) * kLog10Of2 - 1e-10));
}

// The value as R / S; the digit generators multiply R by ten a digit at a time.
struct ScaledValue {
    BigUnsigned R;
    BigUnsigned S;
};

// Multiplies S (k > 0) or R and `others` (k < 0) so that R / S is the value
// divided by 10^k.
void ScaleByPowerOfTen(ScaledValue& v, std::vector<BigUnsigned*> others, int k) {
    if (k >= 0) {
        v.S.MultiplyByPowerOfTen(k);
        return;
    }
    v.R.MultiplyByPowerOfTen(-k);
    for (BigUnsigned* other : others) other->MultiplyByPowerOfTen(-k);
}

DecimalNumber Finish(bool negative, std::string digits, int pointPosition) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    DecimalNumber number;
    number.Negative = negative;
    number.Exponent = digits.empty() ? 0 : pointPosition - static_cast<int>(digits.size());
    number.Digits = std::move(digits);
    return number;
}

// The shortest digits in the interval of values that read back to `value`
// (Steele and White's free-format method, as Burger and Dybvig give it): the
// interval's ends are included when the mantissa is even, since ties round to it.
DecimalNumber ShortestDigits(const BinaryFloatLayout& layout, const Unpacked& value) {
    const bool even = (value.Mantissa & 1) == 0;
    const bool lowerCloser =
        value.Mantissa == IntegerBit(layout) && value.Exponent > MinExponent(layout);
    const int extra = lowerCloser ? 2 : 1;
    ScaledValue v{BigUnsigned(value.Mantissa), BigUnsigned(1)};
    BigUnsigned plus(1);   // half the gap to the next value up, in units of 1/S
    BigUnsigned minus(1);  // half the gap to the next value down
    if (value.Exponent >= 0) {
        v.R.ShiftLeft(value.Exponent + extra);
        v.S.ShiftLeft(extra);
        plus.ShiftLeft(value.Exponent + extra - 1);
        minus.ShiftLeft(value.Exponent);
    } else {
        v.R.ShiftLeft(extra);
        v.S.ShiftLeft(extra - value.Exponent);
        plus.ShiftLeft(extra - 1);
    }
    int k = EstimatePointPosition(BigUnsigned(value.Mantissa).BitLength(), value.Exponent);
    ScaleByPowerOfTen(v, {&plus, &minus}, k);
    // k is right when the interval's upper end lies below 10^k (at it only when the
    // end is excluded) and not below 10^(k-1).
    const auto upperReaches = [&](const BigUnsigned& limit) {
        const BigUnsigned high = v.R + plus;
        return even ? limit <= high : limit < high;
    };
    while (upperReaches(v.S)) {
        v.S.MultiplySmall(10);
        ++k;
    }
    const auto upperBelowTenth = [&] {
        BigUnsigned high = v.R + plus;
        high.MultiplySmall(10);
        return even ? high < v.S : high <= v.S;
    };
    while (upperBelowTenth()) {
        v.R.MultiplySmall(10);
        plus.MultiplySmall(10);
        minus.MultiplySmall(10);
        --k;
    }
    std::string digits;
    for (;;) {
        v.R.MultiplySmall(10);
        plus.MultiplySmall(10);
        minus.MultiplySmall(10);
        int digit = static_cast<int>(v.R.DivideSmallQuotient(v.S));
        const bool low = even ? v.R <= minus : v.R < minus;
        const bool high = upperReaches(v.S);
        if (!low && !high) {
            digits += static_cast<char>('0' + digit);
            continue;
        }
        if (low && high) {
            const int half = Shifted(v.R, 1).Compare(v.S);
            if (half > 0 || (half == 0 && digit % 2 == 1)) ++digit;
        } else if (high) {
            ++digit;
        }
        digits += static_cast<char>('0' + digit);
        return Finish(value.Negative, std::move(digits), k);
    }
}

// The exact value's first `count` digits, the last rounded half away from zero.
DecimalNumber RoundedDigits(const Unpacked& value, int count) {
    ScaledValue v{BigUnsigned(value.Mantissa), BigUnsigned(1)};
    if (value.Exponent >= 0)
        v.R.ShiftLeft(value.Exponent);
    else
        v.S.ShiftLeft(-value.Exponent);
    int k = EstimatePointPosition(BigUnsigned(value.Mantissa).BitLength(), value.Exponent);
    ScaleByPowerOfTen(v, {}, k);
    while (v.S <= v.R) {
        v.S.MultiplySmall(10);
        ++k;
    }
    while (BigUnsigned(v.R).MultiplySmall(10) < v.S) {
        v.R.MultiplySmall(10);
        --k;
    }
    std::string digits;
    for (int i = 0; i < count; ++i) {
        v.R.MultiplySmall(10);
        digits += static_cast<char>('0' + v.R.DivideSmallQuotient(v.S));
    }
    if (!(Shifted(v.R, 1) < v.S)) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++k;
        } else {
            ++digits[i - 1];
        }
    }
    return Finish(value.Negative, std::move(digits), k);
}

// The quotient of `numerator` / (`denominator` × 2^exponent), which must fit in
// 64 bits; `remainder` and `divisor` are left for rounding.
std::uint64_t QuotientAt(const BigUnsigned& numerator, const BigUnsigned& denominator, int exponent,
                         BigUnsigned& remainder, BigUnsigned& divisor) {
    remainder = numerator;
    divisor = denominator;
    if (exponent < 0)
        remainder.ShiftLeft(-exponent);
    else
        divisor.ShiftLeft(exponent);
    return remainder.DivideSmallQuotient(divisor);
}

}  // namespace

DecimalFraction AsFraction(const DecimalNumber& number) {
    DecimalFraction fraction{BigUnsigned(), BigUnsigned(1)};
    for (char digit : number.Digits) fraction.Numerator.MultiplySmall(10).AddSmall(digit - '0');
    if (number.Exponent >= 0)
        fraction.Numerator.MultiplyByPowerOfTen(number.Exponent);
    else
        fraction.Denominator.MultiplyByPowerOfTen(-number.Exponent);
    return fraction;
}

bool RoundsUpToNearestEven(const BigUnsigned& remainder, const BigUnsigned& divisor,
                           bool quotientOdd) {
    const int half = Shifted(remainder, 1).Compare(divisor);
    return half > 0 || (half == 0 && quotientOdd);
}

std::optional<DecimalNumber> ShortestDecimal(const BinaryFloatLayout& layout,
                                             const std::uint8_t* bytes) {
    const std::optional<Unpacked> value = Unpack(layout, bytes);
    if (!value) return std::nullopt;
    if (value->Mantissa == 0) return Finish(value->Negative, {}, 0);
    return ShortestDigits(layout, *value);
}

std::optional<DecimalNumber> RoundedDecimal(const BinaryFloatLayout& layout,
                                            const std::uint8_t* bytes, int significantDigits) {
    const std::optional<Unpacked> value = Unpack(layout, bytes);
    if (!value) return std::nullopt;
    if (value->Mantissa == 0) return Finish(value->Negative, {}, 0);
    return RoundedDigits(*value, significantDigits);
}

std::optional<std::vector<std::uint8_t>> EncodeDecimal(const BinaryFloatLayout& layout,
                                                       const DecimalNumber& number) {
    Unpacked value;
    value.Negative = number.Negative;
    const int bits = layout.MantissaBits;
    const int minExponent = MinExponent(layout);
    // Beyond these the value is surely too large, or surely rounds to zero.
    const int largestPoint = static_cast<int>((Bias(layout) + 1) * kLog10Of2) + 2;
    const int smallestPoint = static_cast<int>((minExponent - 1) * kLog10Of2) - 2;
    if (number.Digits.empty() || number.PointPosition() < smallestPoint) {
        value.Exponent = minExponent;
        return Pack(layout, value);
    }
    if (number.PointPosition() > largestPoint) return std::nullopt;

    const DecimalFraction fraction = AsFraction(number);
    const BigUnsigned& numerator = fraction.Numerator;
    const BigUnsigned& denominator = fraction.Denominator;

    // With this exponent the quotient lies in [2^(bits-2), 2^bits); one step down
    // brings it to full width unless the smallest exponent stops it.
    int exponent = numerator.BitLength() - denominator.BitLength() - bits + 1;
    if (exponent < minExponent) exponent = minExponent;
    BigUnsigned remainder;
    BigUnsigned divisor;
    std::uint64_t mantissa = QuotientAt(numerator, denominator, exponent, remainder, divisor);
    if (mantissa < IntegerBit(layout) && exponent > minExponent) {
        --exponent;
        mantissa = QuotientAt(numerator, denominator, exponent, remainder, divisor);
    }
    if (RoundsUpToNearestEven(remainder, divisor, (mantissa & 1) != 0)) {
        if (mantissa == MaxMantissa(layout)) {
            mantissa = IntegerBit(layout);
            ++exponent;
        } else {
            ++mantissa;
        }
    }
    value.Mantissa = mantissa;
    value.Exponent = exponent;
    if (mantissa >= IntegerBit(layout) && exponent - minExponent + 1 > MaxBiasedExponent(layout))
        return std::nullopt;
    return Pack(layout, value);
}

}  // namespace htmlpopup
