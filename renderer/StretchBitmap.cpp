/*
 * Image-list drawing where a scaled image is sized by ScaledRect and painted by StretchBitmap,
 * while an unscaled one is left to the list's own Draw.
 */
#include "StretchBitmap.h"

#include "ClampedMath.h"

namespace htmlpopup {

void StretchBitmap(Canvas& canvas, const TRect& rect, const Bitmap& bitmap) {
    if (bitmap.IsNull() || rect.Width() <= 0 || rect.Height() <= 0) return;
    canvas.DrawBitmap(rect, bitmap, /*transparent*/ false);
}

TRect ScaledRect(int x, int y, int width, int height, double factor) {
    // Only the far edges scale, so the top left stays put; a width of 5 at factor 0.5 makes 2.5,
    // rounded to 2.
    return TRect{x, y, ClampAdd(x, RoundHalfEven(width * factor)),
                 ClampAdd(y, RoundHalfEven(height * factor))};
}

void DrawListImage(Canvas& canvas, const MarkupImageList& images, int index, int x, int y,
                   bool scale, double factor) {
    if (index < 0 || index >= images.Count()) return;
    if (!scale) {
        images.Draw(canvas, x, y, index);
        return;
    }
    StretchBitmap(canvas, ScaledRect(x, y, images.Width(), images.Height(), factor),
                  images.GetBitmap(index));
}

}  // namespace htmlpopup
