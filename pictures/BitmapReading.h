// Decoding an image into the renderer's Bitmap with one copy of its pixels at the
// peak. Qt's PNG, BMP, JPEG and TIFF readers tell an image's size and format before
// they decode and then decode into the image they are given, so an image of 32 bits
// a pixel is decoded into one over the bitmap's own pixels, which are turned into
// premultiplied ARGB in place a band of rows at a time. An image of fewer bits a
// pixel (a quarter of the bitmap's bytes or less), or one a reader makes for
// itself (GIF, icons, WebP), is copied into the bitmap a band of rows at a time. A bitmap has to
// fit Qt's allocation limit (QImageReader::allocationLimit) in premultiplied ARGB, whatever the
// depth the image was decoded in.
#pragma once

#include <QImageReader>
#include <QRect>
#include <QSize>
#include <optional>

#include "Bitmap.h"

namespace htmlpopup {

// Whether a premultiplied bitmap of `size` fits Qt's allocation limit.
bool FitsAllocationLimit(QSize size);

// The reader's current image as a bitmap, of only `part` of it when given (the
// part within the image; the whole image when none of it is). None when the
// reader gives no image (its error() tells why) or the bitmap would not fit Qt's
// allocation limit. Raises std::bad_alloc when memory runs out.
std::optional<Bitmap> ReadBitmap(QImageReader& reader,
                                 const std::optional<QRect>& part = std::nullopt);

}  // namespace htmlpopup
