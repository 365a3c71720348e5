#include "PictureDecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QRect>
#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "BitmapReading.h"
#include "Exception.h"
#include "GifFrames.h"
#include "IconDirectory.h"
#include "IconEntries.h"
#include "LargerSizeChoice.h"
#include "PngChunks.h"
#include "Types.h"

namespace htmlpopup {

namespace {

// An ICNS file holds a few dozen entries at most; more are not looked at.
constexpr int kMostIcnsEntries = 32;

const unsigned char* Data(const QByteArray& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

// Bytes Qt's reader takes for an icon file with a directory of entries (ICO, CUR).
bool HasIconDirectory(const QByteArray& bytes, QImageReader& reader) {
    const QByteArray format = reader.format();
    return (format == "ico" || format == "cur") &&
           icon_directory::IsIconDirectory(Data(bytes), static_cast<std::size_t>(bytes.size()));
}

QSize SizeOf(const Bitmap& bitmap) {
    return QSize(bitmap.Width, bitmap.Height);
}

[[noreturn]] void RaiseReadFailure(const QImageReader& reader) {
    if (reader.error() == QImageReader::UnsupportedFormatError)
        throw Exception("Could not load image. Invalid format");
    throw Exception("Could not load image");
}

// Qt draws a GIF's first image onto a canvas of the whole logical screen; the
// picture is that image alone, placed by the caller through the frame offsets.
std::optional<QRect> FirstGifImage(const QByteArray& bytes) {
    if (!IsGifData(bytes)) return std::nullopt;
    const std::optional<GifImageRect> rect = FirstGifImageRect(bytes);
    if (!rect) return std::nullopt;
    return QRect(rect->Left, rect->Top, rect->Width, rect->Height);
}

// An entry of an icon file. A PNG entry is read from its own bytes, straight into
// the bitmap (Qt's icon reader would decode it into an image of its own first).
std::optional<Bitmap> ReadIconEntry(const QByteArray& bytes, QImageReader& iconReader,
                                    const IconEntry& entry) {
    if (!entry.Png) {
        if (!iconReader.jumpToImage(entry.Record)) return std::nullopt;
        return ReadBitmap(iconReader);
    }
    QBuffer stream;
    stream.setData(QByteArray::fromRawData(bytes.constData() + entry.Offset, entry.Length));
    if (!stream.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&stream, "png");
    return ReadBitmap(reader);
}

std::size_t RoomBeside(const Bitmap& natural) {
    return kMostDecodedBytes - std::min(kMostDecodedBytes, natural.ByteCount());
}

// The larger sizes of an ICO or CUR whose first entry decoded as `natural`,
// chosen by the sizes the directory and image headers tell.
std::vector<Bitmap> LargerIconEntries(const QByteArray& bytes, QImageReader& reader,
                                      const std::vector<IconEntry>& entries,
                                      const Bitmap& natural) {
    std::vector<QSize> sizes;
    for (std::size_t i = 1; i < entries.size(); ++i) sizes.push_back(entries[i].Size);
    std::vector<Bitmap> larger;
    try {
        for (std::size_t chosen : ChooseLargerSizes(SizeOf(natural), sizes, RoomBeside(natural))) {
            std::optional<Bitmap> entry = ReadIconEntry(bytes, reader, entries[chosen + 1]);
            // An entry that does not decode, or not at the size its headers told, is
            // left out.
            if (entry && SizeOf(*entry) == sizes[chosen]) larger.push_back(std::move(*entry));
        }
    } catch (const std::bad_alloc&) {
        // The picture stands without the sizes there was no memory for.
    }
    return larger;
}

// The larger sizes of an ICNS, whose entries tell their sizes only when decoded:
// each is decoded once to learn its size and again when chosen.
std::vector<Bitmap> LargerIcnsEntries(QImageReader& reader, const Bitmap& natural) {
    std::vector<Bitmap> larger;
    try {
        const int count = std::min(reader.imageCount(), kMostIcnsEntries);
        std::vector<QSize> sizes;
        for (int index = 1; index < count; ++index) {
            std::optional<Bitmap> entry;
            if (reader.jumpToImage(index)) entry = ReadBitmap(reader);
            sizes.push_back(entry ? SizeOf(*entry) : QSize());
        }
        for (std::size_t chosen : ChooseLargerSizes(SizeOf(natural), sizes, RoomBeside(natural))) {
            if (!reader.jumpToImage(static_cast<int>(chosen) + 1)) continue;
            std::optional<Bitmap> entry = ReadBitmap(reader);
            if (entry && SizeOf(*entry) == sizes[chosen]) larger.push_back(std::move(*entry));
        }
    } catch (const std::bad_alloc&) {
        // The picture stands without the sizes there was no memory for.
    }
    return larger;
}

DecodedPicture Decode(const QByteArray& bytes) {
    QBuffer stream;
    stream.setData(bytes);
    if (!stream.open(QIODevice::ReadOnly)) throw Exception("Could not create image stream");
    QImageReader reader(&stream);
    if (!reader.canRead()) throw Exception("Could not load image. Invalid format");
    if (!PngChunksFit(Data(bytes), static_cast<std::size_t>(bytes.size())))
        throw Exception("Could not load image");
    const std::vector<IconEntry> entries =
        HasIconDirectory(bytes, reader) ? ReadIconEntries(bytes) : std::vector<IconEntry>();
    // The picture is the first image, of an icon file its first entry.
    std::optional<Bitmap> first = entries.empty() ? ReadBitmap(reader, FirstGifImage(bytes))
                                                  : ReadIconEntry(bytes, reader, entries.front());
    if (!first) RaiseReadFailure(reader);
    std::vector<Bitmap> larger;
    if (!entries.empty()) larger = LargerIconEntries(bytes, reader, entries, *first);
    if (reader.format() == "icns") larger = LargerIcnsEntries(reader, *first);
    DecodedPicture decoded;
    decoded.Pixels = std::move(*first);
    if (!larger.empty())
        decoded.Pixels.LargerSizes = std::make_shared<const std::vector<Bitmap>>(std::move(larger));
    decoded.WidthHimetric = MulDiv(decoded.Pixels.Width, 2540, 96);
    decoded.HeightHimetric = MulDiv(decoded.Pixels.Height, 2540, 96);
    return decoded;
}

}  // namespace

DecodedPicture DecodePictureBytes(const QByteArray& bytes) {
    try {
        return Decode(bytes);
    } catch (const std::bad_alloc&) {
        throw Exception("Could not allocate memory for image");
    }
}

}  // namespace htmlpopup
