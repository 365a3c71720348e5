/*
 * Moves pixels between Bitmap and QImage as four-byte premultiplied ARGB with rows packed end to
 * end: one way copies them, the other wraps the buffer in place.
 */
#include "BitmapImage.h"

#include <cstring>

namespace htmlpopup {

Bitmap BitmapFromImage(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Bitmap bitmap;
    bitmap.Width = argb.width();
    bitmap.Height = argb.height();
    bitmap.Pixels.resize(static_cast<size_t>(bitmap.Width) * bitmap.Height);
    // Row by row, because an image already in this format may come back from convertToFormat with
    // its own, longer stride.
    for (int y = 0; y < bitmap.Height; ++y)
        std::memcpy(bitmap.Pixels.data() + static_cast<size_t>(y) * bitmap.Width,
                    argb.constScanLine(y), static_cast<size_t>(bitmap.Width) * 4);
    return bitmap;
}

QImage ImageViewOfBitmap(const Bitmap& bitmap) {
    if (bitmap.IsNull() || bitmap.Pixels.size() < static_cast<size_t>(bitmap.Width) * bitmap.Height)
        return QImage();
    return QImage(reinterpret_cast<const uchar*>(bitmap.Pixels.data()), bitmap.Width, bitmap.Height,
                  bitmap.Width * 4, QImage::Format_ARGB32_Premultiplied);
}

}  // namespace htmlpopup
