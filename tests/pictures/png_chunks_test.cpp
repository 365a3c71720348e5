// The guard against PNG chunks that claim more data than the bytes hold, on PNG
// files and icon files made here, and the decoders that use it: a picture and a
// stored image list refuse such bytes with their usual messages.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <QtEndian>

#include "Exception.h"
#include "HTMLPicture.h"
#include "ImageList.h"
#include "PngChunks.h"
#include "StoredValue.h"
#include "support/QtTestApp.h"

namespace htmlpopup {
namespace {

constexpr int kSignatureSize = 8;

QByteArray SmallPng() {
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(qRgb(10, 200, 30));
    image.setText("Comment", "kept");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The offset of the first chunk of the given type.
int ChunkAt(const QByteArray& png, const char* type) {
    int at = kSignatureSize;
    while (at + 8 <= png.size()) {
        if (png.mid(at + 4, 4) == type) return at;
        at += 12 + static_cast<int>(qFromBigEndian<quint32>(png.constData() + at));
    }
    return -1;
}

QByteArray WithLength(QByteArray png, int chunk, quint32 length) {
    qToBigEndian(length, png.data() + chunk);
    return png;
}

// The bytes up to the end chunk, then a text chunk that claims 2 GB and holds 3 bytes.
QByteArray HugeTextChunkPng() {
    const QByteArray png = SmallPng();
    QByteArray bytes = png.left(ChunkAt(png, "IEND"));
    bytes.append("\x7F\xF0\x00\x00tEXtabc", 11);
    return bytes;
}

// An icon file with one entry holding the PNG.
QByteArray IconHolding(const QByteArray& png, quint32 entryOffset = 22) {
    QByteArray icon(22, '\0');
    icon[2] = 1;                                                // an icon
    icon[4] = 1;                                                // one entry
    qToLittleEndian(quint16{32}, icon.data() + 6 + 6);          // bits per pixel
    qToLittleEndian(quint32(png.size()), icon.data() + 6 + 8);  // its size
    qToLittleEndian(entryOffset, icon.data() + 6 + 12);         // where it starts
    return icon + png;
}

bool Fits(const QByteArray& bytes) {
    return PngChunksFit(reinterpret_cast<const unsigned char*>(bytes.constData()),
                        static_cast<std::size_t>(bytes.size()));
}

TEST(PngChunks, ChunksClaimingMoreThanTheBytesHoldAreFoundInPngAndIconFiles) {
    EnsureQtApplication();
    const QByteArray png = SmallPng();
    ASSERT_GT(ChunkAt(png, "IDAT"), 0);
    ASSERT_GT(ChunkAt(png, "tEXt"), 0);
    const int idat = ChunkAt(png, "IDAT");
    const quint32 idatLength = qFromBigEndian<quint32>(png.constData() + idat);
    struct Case {
        const char* what;
        QByteArray bytes;
        bool fits;
    };
    const Case cases[] = {
        {"a whole PNG", png, true},
        {"a PNG without the end chunk's checksum", png.left(png.size() - 4), true},
        {"a PNG cut after its last chunk's header", png.left(png.size() - 4 - 8), true},
        {"a text chunk claiming 2 GB", HugeTextChunkPng(), false},
        {"image data one byte longer than the file", WithLength(png, idat, quint32(png.size())),
         false},
        {"image data cut short", png.left(idat + 8 + static_cast<int>(idatLength) / 2), false},
        {"an icon holding a whole PNG", IconHolding(png), true},
        {"an icon holding the PNG with the huge text chunk", IconHolding(HugeTextChunkPng()),
         false},
        {"an icon whose entry starts beyond its end", IconHolding(HugeTextChunkPng(), 1u << 30),
         true},
        {"no image", QByteArray("plain text, not a picture"), true},
        {"nothing", QByteArray(), true},
        {"the signature alone", png.left(kSignatureSize), true},
    };
    for (const Case& c : cases) EXPECT_EQ(Fits(c.bytes), c.fits) << c.what;
    // Bytes refused are bytes the reader cannot decode either (the cheap ones are
    // tried here), so refusing them before it reads changes no picture; and what
    // is allowed still decodes.
    EXPECT_TRUE(QImage::fromData(WithLength(png, idat, quint32(png.size()))).isNull());
    EXPECT_TRUE(QImage::fromData(png.left(idat + 8 + static_cast<int>(idatLength) / 2)).isNull());
    EXPECT_FALSE(QImage::fromData(png.left(png.size() - 4)).isNull());
    EXPECT_FALSE(QImage::fromData(IconHolding(png), "ICO").isNull());
}

QStringList& ReaderMessages() {
    static QStringList messages;
    return messages;
}

void KeepReaderMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    ReaderMessages().append(message);
}

// The PNG reader, had it been given the bytes, would have allocated the 2 GB and
// then warned about the chunk; refused bytes never reach it, so it says nothing.
TEST(PngChunks, PicturesAndStoredImageListsRefuseAHugeChunkBeforeTheReaderSeesIt) {
    EnsureQtApplication();
    ReaderMessages().clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepReaderMessage);
    const QByteArray bytes = HugeTextChunkPng();
    THTMLPicture picture;
    QByteArray copy = bytes;
    QBuffer source(&copy);
    source.open(QIODevice::ReadOnly);
    try {
        picture.LoadFromStream(&source);
        FAIL() << "the picture loaded";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Could not load image");
    }
    EXPECT_EQ(picture.SourceBytes(), bytes);

    TImageList images(nullptr);
    const StoredValue strip =
        StoredValue::MakeBinary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    try {
        images.ReadProperty("Bitmap", strip);
        FAIL() << "the image list read the strip";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Invalid image list data");
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(ReaderMessages().isEmpty()) << ReaderMessages().join('\n').toStdString();
}

}  // namespace
}  // namespace htmlpopup
