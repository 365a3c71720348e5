// Conversions between the renderer's Bitmap and Qt's QImage: decoded pictures,
// image-list images and icons are turned into Bitmaps once, and the Qt canvas
// looks at a Bitmap's pixels as a QImage without copying them.
#pragma once

#include <QImage>

#include "Bitmap.h"

namespace htmlpopup {

// A copy of the image's pixels, premultiplied ARGB.
Bitmap BitmapFromImage(const QImage& image);

// A QImage over the bitmap's own pixels (no copy): valid while the bitmap lives
// unchanged. Null when the bitmap is empty or its pixel count is short.
QImage ImageViewOfBitmap(const Bitmap& bitmap);

}  // namespace htmlpopup
