// Where a popup goes on the screen: a window placed at a point but kept inside the
// screen's available geometry (the screen without its panels), and a window
// placed next to a widget, below it or, without room there, above it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace htmlpopup {

// The top left corner of a window of `size` wanted at `wanted`, moved as little
// as needed to lie inside `available`; a window larger than `available` keeps its
// top left corner inside it.
QPoint KeptInside(const QPoint& wanted, const QSize& size, const QRect& available);

// The top left corner of a window of `size` next to `widget` (its rectangle in
// global coordinates): below it when it fits there, else above it when it fits
// there, else on the side with more room; aligned with the widget's left edge, or
// its right edge when `rightToLeft`; kept inside `available`.
QPoint PlacedNear(const QRect& widget, const QSize& size, const QRect& available, bool rightToLeft);

}  // namespace htmlpopup
