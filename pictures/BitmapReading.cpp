#include "BitmapReading.h"

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace htmlpopup {

namespace {

constexpr QImage::Format kKeptFormat = QImage::Format_ARGB32_Premultiplied;
constexpr std::size_t kBandBytes = 256 * 1024;  // converted at a time

int BandRows(int width) {
    return std::max(1, static_cast<int>(kBandBytes / (static_cast<std::size_t>(width) * 4)));
}

uchar* Row(Bitmap& bitmap, int y) {
    return reinterpret_cast<uchar*>(bitmap.Pixels.data() +
                                    static_cast<std::size_t>(y) * bitmap.Width);
}

std::size_t RowBytes(const Bitmap& bitmap) {
    return static_cast<std::size_t>(bitmap.Width) * 4;
}

Bitmap TransparentBitmap(QSize size) {
    Bitmap bitmap;
    const std::size_t pixels =
        static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height());
    if (pixels > bitmap.Pixels.max_size()) throw std::bad_alloc();
    bitmap.Pixels.resize(pixels);
    bitmap.Width = size.width();
    bitmap.Height = size.height();
    return bitmap;
}

// The rows of `converted` (premultiplied) into the bitmap's rows from `y`.
void CopyRows(const QImage& converted, Bitmap& bitmap, int y) {
    if (converted.isNull()) throw std::bad_alloc();  // Qt's conversions fail only so
    for (int row = 0; row < converted.height(); ++row)
        std::memcpy(Row(bitmap, y + row), converted.constScanLine(row), RowBytes(bitmap));
}

// The bitmap's pixels hold an image in `format`, of 32 bits a pixel: they become
// premultiplied ARGB.
void ConvertInPlace(Bitmap& bitmap, QImage::Format format) {
    if (format == kKeptFormat) return;
    const int rows = BandRows(bitmap.Width);
    for (int y = 0; y < bitmap.Height; y += rows) {
        const QImage band(Row(bitmap, y), bitmap.Width, std::min(rows, bitmap.Height - y),
                          static_cast<qsizetype>(RowBytes(bitmap)), format);
        CopyRows(band.convertToFormat(kKeptFormat), bitmap, y);
    }
}

// `part` of the image, in the pixels of `room` when it has that size.
Bitmap CopyIn(const QImage& image, const QRect& part, Bitmap room) {
    Bitmap bitmap;
    if (room.Width == part.width() && room.Height == part.height()) {
        bitmap = std::move(room);
    } else {
        room = Bitmap();  // let go before the new pixels are taken
        bitmap = TransparentBitmap(part.size());
    }
    const int rows = BandRows(bitmap.Width);
    for (int y = 0; y < bitmap.Height; y += rows) {
        const QRect band(part.x(), part.y() + y, part.width(), std::min(rows, bitmap.Height - y));
        CopyRows(image.copy(band).convertToFormat(kKeptFormat), bitmap, y);
    }
    return bitmap;
}

// A reader that tells the size and a format of 32 bits a pixel beforehand may
// decode into the bitmap's pixels, whose rows are then as long as its own. (Rows
// of an image of fewer bits would be longer than a reader may assume: Qt's BMP
// reader writes them at their own length. Such an image takes at most a quarter
// of the bitmap's bytes, and is copied in.)
bool MayDecodeInPlace(QSize size, QImage::Format format) {
    return size.isValid() && !size.isEmpty() && format != QImage::Format_Invalid &&
           QImage::toPixelFormat(format).bitsPerPixel() == 32;
}

}  // namespace

bool FitsAllocationLimit(QSize size) {
    const int megabytes = QImageReader::allocationLimit();
    if (megabytes <= 0) return true;
    const auto bytes =
        static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height()) * 4;
    return bytes <= static_cast<std::uint64_t>(megabytes) << 20;
}

std::optional<Bitmap> ReadBitmap(QImageReader& reader, const std::optional<QRect>& part) {
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    if (!part && MayDecodeInPlace(size, format)) {
        if (!FitsAllocationLimit(size)) return std::nullopt;
        Bitmap bitmap = TransparentBitmap(size);
        QImage target(Row(bitmap, 0), size.width(), size.height(),
                      static_cast<qsizetype>(RowBytes(bitmap)), format);
        if (!reader.read(&target)) return std::nullopt;
        if (target.constBits() == Row(bitmap, 0) && target.size() == size &&
            target.format() == format) {
            ConvertInPlace(bitmap, format);
            return bitmap;
        }
        // The reader made an image of its own.
        if (!FitsAllocationLimit(target.size())) return std::nullopt;
        return CopyIn(target, target.rect(), std::move(bitmap));
    }
    const QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    QRect kept = image.rect();
    if (part && !part->intersected(kept).isEmpty()) kept = part->intersected(kept);
    if (!FitsAllocationLimit(kept.size())) return std::nullopt;
    return CopyIn(image, kept, Bitmap());
}

}  // namespace htmlpopup
