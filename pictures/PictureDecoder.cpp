#include "PictureDecoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRect>
#include <algorithm>
#include <vector>

#include "BitmapImage.h"
#include "Exception.h"
#include "GifFrames.h"
#include "PngChunks.h"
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

// Icon files (ICO, CUR, ICNS) hold one picture in several sizes; in other files
// with several images (animations, pages) the images are not sizes of one.
bool IsIconFile(const QByteArray& bytes) {
    return bytes.startsWith(QByteArray("\0\0\1\0", 4)) ||
           bytes.startsWith(QByteArray("\0\0\2\0", 4)) || bytes.startsWith("icns");
}

// The entries of an icon file that can be read. An ICO or CUR directory is a
// 6-byte header and a 16-byte record per entry; a count beyond the bytes names
// records that are not there, and Qt's reader would try (and warn about) every
// one of up to 65,535 of them.
int ReadableIconEntries(const QByteArray& bytes, int count) {
    if (bytes.startsWith("icns")) return count;
    return static_cast<int>(
        std::min<qsizetype>(count, std::max<qsizetype>(0, (bytes.size() - 6) / 16)));
}

// The first image; from icon files also the others that are the same picture
// with more pixels (an icon's 48 x 48 entry besides its 32 x 32 one).
struct ReadImages {
    QImage First;
    std::vector<QImage> Others;
};

ReadImages ReadPictureImages(const QByteArray& bytes) {
    QBuffer stream;
    stream.setData(bytes);
    if (!stream.open(QIODevice::ReadOnly)) throw Exception("Could not create image stream");
    QImageReader reader(&stream);
    if (!reader.canRead()) throw Exception("Could not load image. Invalid format");
    if (!PngChunksFit(reinterpret_cast<const unsigned char*>(bytes.constData()),
                      static_cast<std::size_t>(bytes.size())))
        throw Exception("Could not load image");
    ReadImages images;
    images.First = reader.read();
    if (images.First.isNull()) {
        if (reader.error() == QImageReader::UnsupportedFormatError)
            throw Exception("Could not load image. Invalid format");
        throw Exception("Could not load image");
    }
    if (!IsIconFile(bytes)) return images;
    // An entry that does not decode is left out; the picture is the first one.
    const int entries = ReadableIconEntries(bytes, reader.imageCount());
    for (int index = 1; index < entries && reader.jumpToImage(index); ++index) {
        const QImage other = reader.read();
        if (!other.isNull()) images.Others.push_back(other);
    }
    return images;
}

}  // namespace

DecodedPicture DecodePictureBytes(const QByteArray& bytes) {
    ReadImages images = ReadPictureImages(bytes);
    QImage& image = images.First;
    if (IsGifData(bytes)) image = CropToFirstGifImage(image, bytes);
    DecodedPicture decoded;
    decoded.Pixels = BitmapFromImages(image, images.Others);
    decoded.WidthHimetric = MulDiv(image.width(), 2540, 96);
    decoded.HeightHimetric = MulDiv(image.height(), 2540, 96);
    return decoded;
}

}  // namespace htmlpopup
