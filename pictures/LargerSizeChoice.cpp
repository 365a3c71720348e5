/*
 * Picks, from a list of sizes, the larger versions of a picture worth keeping: it filters by shape
 * and width, sorts by width, then takes sizes in turn until one is wide enough or the room runs
 * out. It works on sizes alone and returns indexes.
 */
#include "LargerSizeChoice.h"

#include <algorithm>
#include <cstdint>

namespace htmlpopup {

std::size_t BitmapBytes(QSize size) {
    return static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()) * 4;
}

std::vector<std::size_t> ChooseLargerSizes(QSize natural, const std::vector<QSize>& sizes,
                                           std::size_t room) {
    std::vector<std::size_t> wider;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const QSize size = sizes[i];
        // Cross products compare the shapes without rounding, in 64 bits because two int sides can
        // overflow an int.
        const bool sameShape = std::int64_t{size.width()} * natural.height() ==
                               std::int64_t{size.height()} * natural.width();
        if (!size.isEmpty() && sameShape && size.width() > natural.width()) wider.push_back(i);
    }
    // Narrowest first, and of one width the first in `sizes`.
    std::stable_sort(wider.begin(), wider.end(), [&](std::size_t a, std::size_t b) {
        return sizes[a].width() < sizes[b].width();
    });
    const std::int64_t enough = std::int64_t{natural.width()} * kLargestDevicePixelRatio;
    std::vector<std::size_t> chosen;
    std::size_t used = 0;
    for (std::size_t i : wider) {
        const QSize size = sizes[i];
        if (!chosen.empty() && sizes[chosen.back()].width() == size.width()) continue;
        // A natural width of 16 makes enough 48: of 32, 48 and 64, the 64 is dropped because 48
        // already covers it.
        if (!chosen.empty() && sizes[chosen.back()].width() >= enough) break;
        // used never exceeds room, so the subtraction cannot wrap. Later sizes are no smaller, so
        // none of them would fit either.
        if (BitmapBytes(size) > room - used) break;
        used += BitmapBytes(size);
        chosen.push_back(i);
    }
    return chosen;
}

}  // namespace htmlpopup
