// Integer arithmetic for layout coordinates that cannot overflow. Markup and
// callers may give any int (an indent of 2147483647, a rectangle that starts at
// -2147483648, a tab to the far right), and the layout adds, subtracts and
// multiplies such values. These routines do that in 64 bits and stop at the ends
// of int instead of wrapping: a result that fits in int is exact, so ordinary
// layouts come out the same, and a result past the ends stays at the end it
// passed. Expressions of several terms are summed in 64 bits and clamped once.
#pragma once

#include <climits>

namespace htmlpopup {

constexpr int ClampToInt(long long value) {
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

constexpr int ClampAdd(int a, int b) {
    return ClampToInt(static_cast<long long>(a) + b);
}

constexpr int ClampSub(int a, int b) {
    return ClampToInt(static_cast<long long>(a) - b);
}

constexpr int ClampMul(int a, int b) {
    return ClampToInt(static_cast<long long>(a) * b);
}

}  // namespace htmlpopup
