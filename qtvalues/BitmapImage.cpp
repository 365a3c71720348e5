/*
 * Copies QImages into premultiplied 32-bit Bitmaps, optionally with larger versions attached in
 * order of width, and later picks among those by device size or wraps a Bitmap's pixels as a
 * QImage.
 */
#include "BitmapImage.h"

#include <algorithm>
#include <cstring>

namespace htmlpopup {

Bitmap BitmapFromImage(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Bitmap bitmap;
    bitmap.Width = argb.width();
    bitmap.Height = argb.height();
    bitmap.Pixels.resize(static_cast<size_t>(bitmap.Width) * bitmap.Height);
    // Copied row by row, because a QImage's scan lines may be padded while Pixels holds exactly
    // Width entries per row.
    for (int y = 0; y < bitmap.Height; ++y)
        std::memcpy(bitmap.Pixels.data() + static_cast<size_t>(y) * bitmap.Width,
                    argb.constScanLine(y), static_cast<size_t>(bitmap.Width) * 4);
    return bitmap;
}

Bitmap BitmapFromImages(const QImage& image, const std::vector<QImage>& larger) {
    Bitmap bitmap = BitmapFromImage(image);
    std::vector<Bitmap> sizes;
    for (const QImage& more : larger) {
        // Cross products compare the ratios without rounding, in 64 bits against overflow: beside
        // 16x16, 32x32 matches (512 = 512) and 32x24 does not (512 against 384).
        const bool sameShape = static_cast<long long>(more.width()) * image.height() ==
                               static_cast<long long>(more.height()) * image.width();
        if (sameShape && more.width() > image.width()) sizes.push_back(BitmapFromImage(more));
    }
    if (sizes.empty()) return bitmap;
    // BitmapForDeviceSize takes the first size that fits, so it relies on this ascending order.
    std::sort(sizes.begin(), sizes.end(),
              [](const Bitmap& a, const Bitmap& b) { return a.Width < b.Width; });
    bitmap.LargerSizes = std::make_shared<const std::vector<Bitmap>>(std::move(sizes));
    return bitmap;
}

QImage ImageViewOfBitmap(const Bitmap& bitmap) {
    if (bitmap.IsNull() || bitmap.Pixels.size() < static_cast<size_t>(bitmap.Width) * bitmap.Height)
        return QImage();
    return QImage(reinterpret_cast<const uchar*>(bitmap.Pixels.data()), bitmap.Width, bitmap.Height,
                  bitmap.Width * 4, QImage::Format_ARGB32_Premultiplied);
}

const Bitmap& BitmapForDeviceSize(const Bitmap& bitmap, int deviceWidth, int deviceHeight) {
    if ((bitmap.Width >= deviceWidth && bitmap.Height >= deviceHeight) || !bitmap.LargerSizes)
        return bitmap;
    // With widths 16, 32 and 48, all square, a need of 20x20 gives 32 and one of 64x64 falls
    // through to 48.
    for (const Bitmap& larger : *bitmap.LargerSizes) {
        if (larger.Width >= deviceWidth && larger.Height >= deviceHeight) return larger;
    }
    return bitmap.LargerSizes->empty() ? bitmap : bitmap.LargerSizes->back();
}

}  // namespace htmlpopup
