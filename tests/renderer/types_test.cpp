/*
 * Pins two rounding rules: MulDiv rounds halves away from zero, RoundHalfEven to the even
 * neighbour.
 */
#include "Types.h"

#include <gtest/gtest.h>

namespace htmlpopup {
namespace {

TEST(MulDiv, RoundsHalvesAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    };
    // 8 * 96 / 72 is 10.67, giving 11; 7 * 3 / -2 is -10.5, giving -11. A zero divisor gives -1.
    const Case cases[] = {
        {8, 96, 72, 11}, {16, 120, 96, 20},    {5, 1, 2, 3},  {-5, 1, 2, -3},
        {7, 3, -2, -11}, {2540, 96, 2540, 96}, {1, 1, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(RoundHalfEven, GoesToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfEven(12.5), 12);
    EXPECT_EQ(RoundHalfEven(7.5), 8);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
    EXPECT_EQ(RoundHalfEven(3.75), 4);
}

}  // namespace
}  // namespace htmlpopup
