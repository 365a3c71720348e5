// The popup window's background and frame, drawn on any canvas: the gradient of
// colour bands, the thin 3D edge, the frame band with its two edges, and the
// rectangle the text is laid out in. Kept apart from the window so that the exact
// band and edge geometry reads as what it is.
#pragma once

#include "Canvas.h"
#include "Types.h"

namespace htmlpopup {

// Bands beyond this number are not drawn apart (they would be narrower than a
// pixel on any screen); a larger number of steps counts as this many.
constexpr int MaxShadeSteps = 65535;

// Fills (0, 0, size) with `steps` bands from `startColor` towards `endColor`,
// left to right when `horizontal`, else top to bottom. Only the red, green and blue
// bytes of the colours count. Steps below 1 count as 1. Each band covers its
// rounded size plus one pixel, overlapping the next.
void DrawShading(Canvas& canvas, TSize size, TColor startColor, TColor endColor, bool horizontal,
                 int steps);

// The 1-pixel 3D edge of `rect`: light on the left and top, dark on the right and
// bottom. The canvas pen is the same afterwards.
void DrawThinFrame(Canvas& canvas, const TRect& rect, TColor light, TColor dark);

// The frame band `border` pixels wide inside (0, 0, size) in the button face
// colour, with a raised outer edge and a sunken inner edge.
void DrawFrameBand(Canvas& canvas, TSize size, int border);

// Where the text goes in a window of `size` with a frame band of `border` pixels.
TRect TextRectangle(TSize size, int border);

}  // namespace htmlpopup
