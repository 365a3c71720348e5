/*
 * Pins down integer arithmetic at its rounding and at the ends of int. Each test walks a table of
 * inputs and expected results and prints the inputs of a row that fails, while the other rows
 * still run. MulDiv answers an overflow with -1, whereas the clamped functions, and the width and
 * height of TRect, stop at INT_MIN or INT_MAX.
 */
#include "Types.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace htmlpopup {
namespace {

TEST(MulDiv, RoundsHalvesAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    };
    // 8 * 96 / 72 is 10.67 and gives 11; the halves 2.5, -2.5 and -10.5 give 3, -3 and -11. A zero
    // divisor gives -1.
    const Case cases[] = {
        {8, 96, 72, 11}, {16, 120, 96, 20},    {5, 1, 2, 3},  {-5, 1, 2, -3},
        {7, 3, -2, -11}, {2540, 96, 2540, 96}, {1, 1, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

// Past the ends of int MulDiv gives -1, as the platform's does; ClampMulDiv stops
// at the end instead. Products beyond 32 bits whose quotient fits are exact.
TEST(MulDiv, OverflowGivesMinusOneOrStopsAtTheEndOfInt) {
    struct Case {
        int a, b, c, mulDiv, clamped;
    };
    // INT_MIN * -1 is just one past INT_MAX. A zero divisor has no end to stop at, so ClampMulDiv
    // gives -1 there too.
    const Case cases[] = {
        {INT_MAX, 192, 96, -1, INT_MAX},
        {INT_MIN, 96, 72, -1, INT_MIN},
        {INT_MAX, -2, 1, -1, INT_MIN},
        {INT_MIN, -1, 1, -1, INT_MAX},
        {INT_MAX, 96, 96, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {5, 1, 0, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.mulDiv) << c.a << "*" << c.b << "/" << c.c;
        EXPECT_EQ(ClampMulDiv(c.a, c.b, c.c), c.clamped) << c.a << "*" << c.b << "/" << c.c;
    }
}

TEST(RoundHalfEven, GoesToTheEvenNeighbourAndStaysInsideInt) {
    struct Case {
        double value;
        int expected;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // Only ties look for the even neighbour: 12.5 goes down to 12 and 7.5 up to 8. NaN gives 0.
    const Case cases[] = {
        {12.5, 12},
        {7.5, 8},
        {-0.5, 0},
        {3.75, 4},
        {2147483646.5, 2147483646},
        {-2147483648.4, INT_MIN},
        {1e300, INT_MAX},
        {-infinity, INT_MIN},
        {infinity, INT_MAX},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

TEST(ClampedMath, ExactInsideIntAndStoppedAtItsEnds) {
    struct Case {
        int a, b, sum, difference, product;
    };
    // 65536 * 32768 is one past INT_MAX and is stopped, while its negative is exactly INT_MIN.
    const Case cases[] = {
        {20, -7, 13, 27, -140},
        {INT_MAX, 1, INT_MAX, INT_MAX - 1, INT_MAX},
        {INT_MIN, -1, INT_MIN, INT_MIN + 1, INT_MAX},
        {INT_MAX, INT_MIN, -1, INT_MAX, INT_MIN},
        {INT_MIN, INT_MAX, -1, INT_MIN, INT_MIN},
        {65536, 32768, 98304, 32768, INT_MAX},
        {-65536, 32768, -32768, -98304, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampAdd(c.a, c.b), c.sum) << c.a << ", " << c.b;
        EXPECT_EQ(ClampSub(c.a, c.b), c.difference) << c.a << ", " << c.b;
        EXPECT_EQ(ClampMul(c.a, c.b), c.product) << c.a << ", " << c.b;
    }
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ((TRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}.Width()), INT_MAX);
    EXPECT_EQ((TRect{INT_MAX, INT_MAX, INT_MIN, INT_MIN}.Height()), INT_MIN);
}

}  // namespace
}  // namespace htmlpopup
