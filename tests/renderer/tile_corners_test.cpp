#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "TileCorners.h"

namespace htmlpopup {
namespace {

// The first corner is the first whose tile reaches past the start of the shown
// range, never a step later (a tile would go missing) nor a step earlier.
TEST(ShownCorners, StartAtTheFirstTileThatReachesIntoTheShownRange) {
    struct Case {
        const char* name;
        int first, end, step, reach, shownStart, shownEnd;
        std::pair<int, int> expected;
    };
    constexpr int kMin = INT_MIN, kMax = INT_MAX;
    const Case cases[] = {
        {"shown from before the first", 5, 50, 10, 10, 0, 100, {5, 50}},
        {"meeting tiles", 0, 100, 10, 10, 25, 60, {20, 60}},
        {"the shown start on a corner", 0, 100, 10, 10, 30, 60, {30, 60}},
        {"overlapping tiles", 0, 100, 3, 4, 10, 60, {9, 60}},
        {"tiles with gaps", 0, 100, 10, 4, 15, 60, {20, 60}},
        {"no tile left to show", 0, 25, 10, 4, 24, 60, {25, 25}},
        {"all of int", kMin, kMax, 1, 1, kMax - 1, kMax, {kMax - 1, kMax}},
        {"next corner past int", kMin, kMax, 1 << 30, 1, kMax - 1, kMax, {kMax, kMax}},
        {"steps as long as int", kMin, kMax, kMax, kMax, kMax - 2, kMax, {-1, kMax}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownCorners(c.first, c.end, c.step, c.reach, c.shownStart, c.shownEnd),
                  c.expected)
            << c.name;
}

}  // namespace
}  // namespace htmlpopup
