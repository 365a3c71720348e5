/*
 * Does schoolbook arithmetic in place on 32-bit limbs, with 64-bit intermediates that hold each
 * carry or borrow. Zero is the empty vector, and both Compare and BitLength rely on the top limb
 * being nonzero, so operations that can clear high limbs end with Trim. Division builds on the
 * rest: it lines the divisor up by bit length, then shifts, compares and subtracts once per
 * quotient bit.
 */
#include "BigUnsigned.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace htmlpopup {

BigUnsigned::BigUnsigned(std::uint64_t value) {
    // Zero stores no limb at all, which is what IsZero tests.
    while (value != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

void BigUnsigned::Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

int BigUnsigned::BitLength() const {
    if (limbs_.empty()) return 0;
    // Limbs below the top count in full: {0, 5} has 32 + 3 = 35 bits.
    int bits = 32 * static_cast<int>(limbs_.size() - 1);
    for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
    return bits;
}

std::uint64_t BigUnsigned::Low64() const {
    std::uint64_t value = limbs_.empty() ? 0 : limbs_[0];
    if (limbs_.size() > 1) value |= static_cast<std::uint64_t>(limbs_[1]) << 32;
    return value;
}

BigUnsigned& BigUnsigned::MultiplySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
        // Cannot overflow: a limb times a factor plus a carry stays below 2^64.
        const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    // A zero factor leaves only zero limbs, which must go.
    Trim();
    return *this;
}

BigUnsigned& BigUnsigned::AddSmall(std::uint32_t addend) {
    return Add(BigUnsigned(addend));
}

namespace {

// Powers of ten by steps of 10^256, enough to reach the extended layout's
// extremes (10^±4951) with a few multiplications, built once on first use.
constexpr int kPowerStep = 256;
constexpr int kPowerSteps = 20;

const std::vector<BigUnsigned>& PowersOfTenBySteps() {
    static const std::vector<BigUnsigned> powers = [] {
        std::vector<BigUnsigned> table{BigUnsigned(1)};
        for (int j = 1; j <= kPowerSteps; ++j) {
            BigUnsigned next = table.back();
            // 32 factors of 10^8 make one step of 10^256.
            for (int k = 0; k < kPowerStep; k += 8) next.MultiplySmall(100000000);
            table.push_back(std::move(next));
        }
        return table;
    }();
    return powers;
}

}  // namespace

// Goes from coarse to fine: 4951 is 19 table steps (4864), nine factors of 10^9 (81) and a last
// factor of 10^6. An exponent of zero or less multiplies by 1.
BigUnsigned& BigUnsigned::MultiplyByPowerOfTen(int exponent) {
    if (exponent >= kPowerStep) {
        // Beyond the table's last entry, what is left of the exponent falls to the loop of 10^9
        // factors.
        const int steps = std::min(exponent / kPowerStep, kPowerSteps);
        Multiply(PowersOfTenBySteps()[steps]);
        exponent -= steps * kPowerStep;
    }
    constexpr std::uint32_t kTenToTheNinth = 1000000000;
    for (; exponent >= 9; exponent -= 9) MultiplySmall(kTenToTheNinth);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 10;
    return MultiplySmall(rest);
}

BigUnsigned& BigUnsigned::Multiply(const BigUnsigned& other) {
    if (IsZero() || other.IsZero()) {
        limbs_.clear();
        return *this;
    }
    // A separate buffer keeps both operands intact while they are read, so a value can be
    // multiplied by itself.
    std::vector<std::uint32_t> product(limbs_.size() + other.limbs_.size(), 0);
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < other.limbs_.size(); ++j) {
            const std::uint64_t sum =
                static_cast<std::uint64_t>(limbs_[i]) * other.limbs_[j] + product[i + j] + carry;
            product[i + j] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        // Earlier rows end one limb lower, so this place is still zero and can be assigned.
        product[i + other.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    limbs_ = std::move(product);
    Trim();
    return *this;
}

BigUnsigned& BigUnsigned::ShiftLeft(int bits) {
    if (limbs_.empty() || bits <= 0) return *this;
    const int whole = bits / 32;
    const int part = bits % 32;
    // Skipped for whole limbs, since shifting a 32-bit limb by 32 is undefined.
    if (part != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint32_t next = limb >> (32 - part);
            limb = (limb << part) | carry;
            carry = next;
        }
        if (carry != 0) limbs_.push_back(carry);
    }
    // Whole limbs go in as zeros at the low end: a shift by 33 moves the bits by 1, then adds one
    // limb.
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(whole), 0);
    return *this;
}

BigUnsigned& BigUnsigned::Add(const BigUnsigned& other) {
    if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        const std::uint64_t sum =
            limbs_[i] + carry + (i < other.limbs_.size() ? other.limbs_[i] : 0);
        limbs_[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    return *this;
}

BigUnsigned& BigUnsigned::Subtract(const BigUnsigned& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        std::int64_t difference = static_cast<std::int64_t>(limbs_[i]) - borrow -
                                  (i < other.limbs_.size() ? other.limbs_[i] : 0);
        borrow = difference < 0 ? 1 : 0;
        // Borrows 2^32 from the next limb: 0 - 1 stores 0xFFFFFFFF and takes 1 more there.
        if (difference < 0) difference += std::int64_t{1} << 32;
        limbs_[i] = static_cast<std::uint32_t>(difference);
    }
    Trim();
    return *this;
}

// Binary long division: 13 / 3 starts at bit 2, takes off 12, finds 6 and 3 too large for the 1
// left, and returns 4 with remainder 1. A divisor with more bits than the value skips the loop,
// giving 0 and leaving the value as the remainder.
std::uint64_t BigUnsigned::DivideSmallQuotient(const BigUnsigned& divisor) {
    int shift = BitLength() - divisor.BitLength();
    if (shift > 63) {
        // The bit lengths leave one bit of doubt at the top.
        if (divisor.IsZero() || Shifted(divisor, 64) <= *this)
            throw std::overflow_error("quotient beyond 64 bits");
        // The quotient is now known to be below 2^64, so 63 is its highest possible bit.
        shift = 63;
    }
    std::uint64_t quotient = 0;
    for (int bit = shift; bit >= 0; --bit) {
        const BigUnsigned part = Shifted(divisor, bit);
        if (part <= *this) {
            Subtract(part);
            quotient |= std::uint64_t{1} << bit;
        }
    }
    return quotient;
}

int BigUnsigned::Compare(const BigUnsigned& other) const {
    // With no high zero limbs, more limbs means a larger number.
    if (limbs_.size() != other.limbs_.size()) return limbs_.size() < other.limbs_.size() ? -1 : 1;
    for (std::size_t i = limbs_.size(); i-- > 0;)
        if (limbs_[i] != other.limbs_[i]) return limbs_[i] < other.limbs_[i] ? -1 : 1;
    return 0;
}

BigUnsigned operator+(BigUnsigned a, const BigUnsigned& b) {
    // Add returns an lvalue reference, so without the move the result would be copied.
    return std::move(a.Add(b));
}

BigUnsigned Shifted(BigUnsigned value, int bits) {
    return std::move(value.ShiftLeft(bits));
}

}  // namespace htmlpopup
