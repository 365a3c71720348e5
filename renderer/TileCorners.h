// Which tiles of a row, or of a column, meet the part of the canvas that shows.
#pragma once

#include <utility>

namespace htmlpopup {

// Tiles laid every `step` from `first` on, with corners before `end`, each
// reaching `reach` beyond its corner: the corner of the first of them that
// reaches into the shown range [shownStart, shownEnd), and where to stop. The
// range is empty when none does. Any int is accepted: the steps to the first
// corner are counted in 64 bits, for ranges wider than int can count.
std::pair<int, int> ShownCorners(int first, int end, int step, int reach, int shownStart,
                                 int shownEnd);

}  // namespace htmlpopup
