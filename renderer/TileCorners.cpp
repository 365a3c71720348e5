/*
 * Finds the first corner by division rather than by walking the tiles, so distant ranges cost
 * nothing extra.
 */
#include "TileCorners.h"

#include <algorithm>

namespace htmlpopup {

std::pair<int, int> ShownCorners(int first, int end, int step, int reach, int shownStart,
                                 int shownEnd) {
    const int stop = std::min(end, shownEnd);
    long long corner = first;
    const long long shortBy = static_cast<long long>(shownStart) - reach + 1 - first;
    // Rounds up to whole steps: 16 short with step 10 moves 20.
    if (shortBy > 0) corner += (shortBy + step - 1) / step * step;
    return {static_cast<int>(std::min<long long>(corner, stop)), stop};
}

}  // namespace htmlpopup
