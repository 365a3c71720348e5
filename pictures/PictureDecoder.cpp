#include "PictureDecoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRect>
#include <cstring>

#include "BitmapImage.h"
#include "Exception.h"
#include "GifFrames.h"
#include "Types.h"

namespace htmlpopup {

namespace {

// Qt draws a GIF's first image onto a canvas of the whole logical screen; the
// picture is that image alone, placed by the caller through the frame offsets.
QImage CropToFirstGifImage(const QImage& image, const QByteArray& bytes) {
    const std::optional<GifImageRect> rect = FirstGifImageRect(bytes);
    if (!rect) return image;
    const QRect own =
        QRect(rect->Left, rect->Top, rect->Width, rect->Height).intersected(image.rect());
    if (own.isEmpty() || own == image.rect()) return image;
    return image.copy(own);
}

QImage ReadFirstImage(const QByteArray& bytes) {
    QBuffer stream;
    stream.setData(bytes);
    if (!stream.open(QIODevice::ReadOnly)) throw Exception("Could not create image stream");
    QImageReader reader(&stream);
    if (!reader.canRead()) throw Exception("Could not load image. Invalid format");
    QImage image = reader.read();
    if (image.isNull()) {
        if (reader.error() == QImageReader::UnsupportedFormatError)
            throw Exception("Could not load image. Invalid format");
        throw Exception("Could not load image");
    }
    return image;
}

}  // namespace

DecodedPicture DecodePictureBytes(const QByteArray& bytes) {
    QImage image = ReadFirstImage(bytes);
    if (IsGifData(bytes)) image = CropToFirstGifImage(image, bytes);
    DecodedPicture decoded;
    decoded.Pixels = BitmapFromImage(image);
    decoded.WidthHimetric = MulDiv(image.width(), 2540, 96);
    decoded.HeightHimetric = MulDiv(image.height(), 2540, 96);
    return decoded;
}

}  // namespace htmlpopup
