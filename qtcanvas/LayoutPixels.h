// Layout pixels and device pixels: whether a painter maps one onto the other
// (the canvas draws pixel for pixel there), and painting single layout pixels, as
// one-pixel lines, error marks and dotted focus frames are made of: one device pixel each where a
// layout pixel is one, and the square of device pixels that covers each layout pixel on devices
// with more (a point of the painter's pen would cover one device pixel there, leaving the line
// dotted and thin).
#pragma once

#include <QColor>
#include <QPolygon>

class QPainter;

namespace htmlpopup {

// Whether a layout pixel is one device pixel: no scaling (a device pixel ratio
// other than 1), no turning.
bool OneDevicePixelPerPixel(const QPainter& painter);

// Paints the layout pixels at `points` in `color`, in the painter's composition
// mode.
void FillLayoutPixels(QPainter& painter, const QPolygon& points, const QColor& color);

}  // namespace htmlpopup
