// Conversions between the renderer's Bitmap and Qt's QImage: decoded pictures,
// image-list images and icons are turned into Bitmaps once, and the Qt canvas
// looks at a Bitmap's pixels as a QImage without copying them. A Bitmap may carry
// the same image with more pixels; the canvas takes the one that suits the
// device pixels it covers.
#pragma once

#include <QImage>
#include <vector>

#include "Bitmap.h"

namespace htmlpopup {

// A copy of the image's pixels, premultiplied ARGB.
Bitmap BitmapFromImage(const QImage& image);

// The same, carrying `larger` (the image with more pixels, in any order) as its
// larger sizes; images not larger than `image`, or of another shape, are left out.
Bitmap BitmapFromImages(const QImage& image, const std::vector<QImage>& larger);

// A QImage over the bitmap's own pixels (no copy): valid while the bitmap lives
// unchanged. Null when the bitmap is empty or its pixel count is short.
QImage ImageViewOfBitmap(const Bitmap& bitmap);

// Of the bitmap and its larger sizes, the smallest that has at least
// `deviceWidth` x `deviceHeight` pixels, else the largest.
const Bitmap& BitmapForDeviceSize(const Bitmap& bitmap, int deviceWidth, int deviceHeight);

}  // namespace htmlpopup
