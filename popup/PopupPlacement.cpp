/*
 * Works out window positions by plain rectangle arithmetic: PlacedNear picks a side of the widget
 * and leaves the final correction to KeptInside, which treats each axis alone.
 */
#include "PopupPlacement.h"

#include <algorithm>

namespace htmlpopup {

namespace {

// In a range of 0 to 1080, a length of 200 wanted at 1000 moves to 880.
int KeptBetween(int wanted, int length, int low, int high) {
    // The far edge first, so that a window too large for the range starts at `low`.
    return std::max(low, std::min(wanted, high - length));
}

}  // namespace

QPoint KeptInside(const QPoint& wanted, const QSize& size, const QRect& available) {
    const int right = available.x() + available.width();
    const int bottom = available.y() + available.height();
    return QPoint(KeptBetween(wanted.x(), size.width(), available.x(), right),
                  KeptBetween(wanted.y(), size.height(), available.y(), bottom));
}

QPoint PlacedNear(const QRect& widget, const QSize& size, const QRect& available,
                  bool rightToLeft) {
    const int below = widget.y() + widget.height();
    const int roomBelow = available.y() + available.height() - below;
    const int roomAbove = widget.y() - available.y();
    const bool fitsBelow = roomBelow >= size.height();
    const bool fitsAbove = roomAbove >= size.height();
    // With 100 free below, 300 above and a height of 400, neither side fits and above wins; equal
    // room goes below. KeptInside then moves the window back over the widget.
    const bool placeBelow = fitsBelow || (!fitsAbove && roomBelow >= roomAbove);
    const int y = placeBelow ? below : widget.y() - size.height();
    const int x = rightToLeft ? widget.x() + widget.width() - size.width() : widget.x();
    return KeptInside(QPoint(x, y), size, available);
}

}  // namespace htmlpopup
