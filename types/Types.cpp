#include "Types.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace htmlpopup {

namespace {

// a * b / c rounded half away from zero; exact in 64 bits, since |a * b| < 2^62.
long long RoundedQuotient(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long divisor = std::llabs(static_cast<long long>(c));
    const long long magnitude = (std::llabs(product) + divisor / 2) / divisor;
    const bool negative = (product < 0) != (c < 0);
    return negative ? -magnitude : magnitude;
}

}  // namespace

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;  // what the platform's MulDiv gives for a zero divisor
    const long long quotient = RoundedQuotient(a, b, c);
    if (quotient < INT_MIN || quotient > INT_MAX) return -1;  // and for an overflow
    return static_cast<int>(quotient);
}

int ClampMulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    return ClampToInt(RoundedQuotient(a, b, c));
}

int RoundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    if (value <= INT_MIN) return INT_MIN;
    if (value >= INT_MAX) return INT_MAX;
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace htmlpopup
