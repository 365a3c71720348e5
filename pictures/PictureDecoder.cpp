#include "PictureDecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QRect>
#include <algorithm>
#include <optional>
#include <vector>

#include "BitmapReading.h"
#include "Exception.h"
#include "GifFrames.h"
#include "IconDirectory.h"
#include "PngChunks.h"
#include "Types.h"

namespace htmlpopup {

namespace {

// Qt draws a GIF's first image onto a canvas of the whole logical screen; the
// picture is that image alone, placed by the caller through the frame offsets.
std::optional<QRect> FirstGifImage(const QByteArray& bytes) {
    if (!IsGifData(bytes)) return std::nullopt;
    const std::optional<GifImageRect> rect = FirstGifImageRect(bytes);
    if (!rect) return std::nullopt;
    return QRect(rect->Left, rect->Top, rect->Width, rect->Height);
}

const unsigned char* Data(const QByteArray& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

bool HasIconDirectory(const QByteArray& bytes) {
    return icon_directory::IsIconDirectory(Data(bytes), static_cast<std::size_t>(bytes.size()));
}

// Icon files (ICO, CUR, ICNS) hold one picture in several sizes; in other files
// with several images (animations, pages) the images are not sizes of one.
bool IsIconFile(const QByteArray& bytes) {
    return HasIconDirectory(bytes) || bytes.startsWith("icns");
}

// The entries of an icon file that can be read: of an ICO or CUR, only those
// whose directory records lie inside the bytes, as Qt's reader would otherwise
// try (and warn about) every one of the up to 65,535 the header may claim.
int ReadableIconEntries(const QByteArray& bytes, int count) {
    if (!HasIconDirectory(bytes)) return count;
    const std::size_t records =
        icon_directory::RecordsWithin(Data(bytes), static_cast<std::size_t>(bytes.size()));
    return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(count), records));
}

// The first image; from icon files also the others that are the same picture
// with more pixels (an icon's 48 x 48 entry besides its 32 x 32 one), narrowest
// first.
struct ReadImages {
    Bitmap First;
    std::vector<Bitmap> Larger;
};

ReadImages ReadPictureImages(const QByteArray& bytes) {
    QBuffer stream;
    stream.setData(bytes);
    if (!stream.open(QIODevice::ReadOnly)) throw Exception("Could not create image stream");
    QImageReader reader(&stream);
    if (!reader.canRead()) throw Exception("Could not load image. Invalid format");
    if (!PngChunksFit(Data(bytes), static_cast<std::size_t>(bytes.size())))
        throw Exception("Could not load image");
    std::optional<Bitmap> first = ReadBitmap(reader, FirstGifImage(bytes));
    if (!first) {
        if (reader.error() == QImageReader::UnsupportedFormatError)
            throw Exception("Could not load image. Invalid format");
        throw Exception("Could not load image");
    }
    ReadImages images{std::move(*first), {}};
    if (!IsIconFile(bytes)) return images;
    // An entry that does not decode, or is not a larger size of the first, is left
    // out.
    const Bitmap& natural = images.First;
    const int entries = ReadableIconEntries(bytes, reader.imageCount());
    for (int index = 1; index < entries && reader.jumpToImage(index); ++index) {
        std::optional<Bitmap> other = ReadBitmap(reader);
        if (!other) continue;
        const bool sameShape = static_cast<long long>(other->Width) * natural.Height ==
                               static_cast<long long>(other->Height) * natural.Width;
        if (sameShape && other->Width > natural.Width) images.Larger.push_back(std::move(*other));
    }
    std::sort(images.Larger.begin(), images.Larger.end(),
              [](const Bitmap& a, const Bitmap& b) { return a.Width < b.Width; });
    return images;
}

}  // namespace

DecodedPicture DecodePictureBytes(const QByteArray& bytes) {
    ReadImages images = ReadPictureImages(bytes);
    DecodedPicture decoded;
    decoded.Pixels = std::move(images.First);
    if (!images.Larger.empty())
        decoded.Pixels.LargerSizes =
            std::make_shared<const std::vector<Bitmap>>(std::move(images.Larger));
    decoded.WidthHimetric = MulDiv(decoded.Pixels.Width, 2540, 96);
    decoded.HeightHimetric = MulDiv(decoded.Pixels.Height, 2540, 96);
    return decoded;
}

}  // namespace htmlpopup
