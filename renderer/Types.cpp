/*
 * Integer scaling and rounding that differ on halves.
 */
#include "Types.h"

#include <cmath>
#include <cstdlib>

namespace htmlpopup {

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;  // what the platform's MulDiv gives for a zero divisor
    const long long product = static_cast<long long>(a) * b;
    // Adding half the divisor rounds halves away from zero: 5 * 1 / 2 gives 3.
    const long long magnitude = (std::llabs(product) + std::llabs(static_cast<long long>(c)) / 2) /
                                std::llabs(static_cast<long long>(c));
    const bool negative = (product < 0) != (c < 0);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

// In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace htmlpopup
