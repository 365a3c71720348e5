// Drawing a bitmap stretched into a rectangle, and the image-list drawing that
// inline images use: an image at its own size, or copied out of the list and
// stretched by a scale factor when the rendering scales its images.
#pragma once

#include "Bitmap.h"
#include "Canvas.h"
#include "MarkupSources.h"
#include "Types.h"

namespace htmlpopup {

// Draws the whole bitmap stretched into rect, ignoring its alpha (an opaque
// copy). An empty bitmap or an empty rectangle draws nothing.
void StretchBitmap(Canvas& canvas, const TRect& rect, const Bitmap& bitmap);

// The rectangle (x, y, x + width * factor, y + height * factor), each product
// rounded to the nearest integer with halves going to the even neighbour.
TRect ScaledRect(int x, int y, int width, int height, double factor);

// Image `index` of `images` with its top left at (x, y): at its own size, or,
// when `scale` is set, copied out and stretched by `factor`. An index outside the
// list draws nothing.
void DrawListImage(Canvas& canvas, const MarkupImageList& images, int index, int x, int y,
                   bool scale, double factor);

}  // namespace htmlpopup
