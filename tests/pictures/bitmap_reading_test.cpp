// Decoding into a bitmap: in whatever format and depth a reader decodes, straight
// into the bitmap's pixels or into an image of its own, the bitmap holds what Qt's
// reading converted to premultiplied ARGB holds; and a bitmap that would not fit
// Qt's allocation limit is refused, whatever the depth of the file.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include "BitmapReading.h"
#include "Exception.h"
#include "PictureDecoder.h"
#include "PictureTestSupport.h"

namespace htmlpopup {
namespace {

using testing::Encoded;
using testing::EnsureQtApplication;
using testing::RaisedMessage;

// A picture of 37 x 23 pixels (rows of odd lengths in every depth) with colours,
// partial alpha and a gradient, in `format`.
QImage Sample(QImage::Format format) {
    QImage image(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 7, y * 11, (x * y) % 256, 40 + (x + y) * 3));
    return image.convertToFormat(format);
}

std::optional<Bitmap> Read(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return ReadBitmap(reader);
}

QImage QtReads(const QByteArray& bytes) {
    return QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void ExpectSamePixels(const Bitmap& bitmap, const QImage& image) {
    ASSERT_EQ(bitmap.Width, image.width());
    ASSERT_EQ(bitmap.Height, image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(bitmap.Pixel(x, y), reinterpret_cast<const QRgb*>(image.constScanLine(y))[x])
                << x << "," << y;
}

TEST(BitmapReading, HoldsWhatQtReadsInEveryFormat) {
    EnsureQtApplication();
    const struct {
        const char* What;
        QImage::Format Format;
        const char* File;
    } cases[] = {
        {"PNG with alpha", QImage::Format_ARGB32, "png"},
        {"PNG without", QImage::Format_RGB32, "png"},
        {"PNG of two colours", QImage::Format_Mono, "png"},
        {"PNG of a palette", QImage::Format_Indexed8, "png"},
        {"PNG of greys", QImage::Format_Grayscale8, "png"},
        {"PNG of 16-bit channels", QImage::Format_RGBA64, "png"},
        {"BMP of two colours", QImage::Format_Mono, "bmp"},
        {"BMP of a palette", QImage::Format_Indexed8, "bmp"},
        {"BMP of 24 bits", QImage::Format_RGB888, "bmp"},
        {"BMP of 32 bits", QImage::Format_ARGB32, "bmp"},
        {"JPEG", QImage::Format_RGB32, "jpeg"},
        {"TIFF", QImage::Format_ARGB32, "tiff"},
        {"WebP", QImage::Format_ARGB32, "webp"},
        {"icon", QImage::Format_ARGB32, "ico"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const QByteArray bytes = Encoded(Sample(c.Format), c.File);
        ASSERT_FALSE(bytes.isEmpty());
        const std::optional<Bitmap> bitmap = Read(bytes);
        ASSERT_TRUE(bitmap);
        ExpectSamePixels(*bitmap, QtReads(bytes));
    }
}

// The part of the image asked for, within it; the whole when none of it is.
TEST(BitmapReading, APartIsCutFromTheImage) {
    EnsureQtApplication();
    const QByteArray bytes = Encoded(Sample(QImage::Format_ARGB32), "png");
    const QImage whole = QtReads(bytes);
    const struct {
        QRect Part;
        QRect Kept;
    } cases[] = {
        {QRect(3, 4, 10, 5), QRect(3, 4, 10, 5)},
        {QRect(30, 20, 50, 50), QRect(30, 20, 7, 3)},
        {QRect(100, 100, 5, 5), whole.rect()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Part.x());
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const std::optional<Bitmap> bitmap = ReadBitmap(reader, c.Part);
        ASSERT_TRUE(bitmap);
        ExpectSamePixels(*bitmap, whole.copy(c.Kept));
    }
}

// Restores Qt's allocation limit when it goes.
class AllocationLimit {
public:
    explicit AllocationLimit(int megabytes) : previous_(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(megabytes);
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(previous_); }

private:
    int previous_;
};

// Under a limit of 1 MiB a bitmap may hold 512 x 512 pixels, not 513 x 512: also
// from a file of one bit a pixel, which Qt alone would decode (in 32 KiB).
TEST(BitmapReading, BitmapsOverQtsAllocationLimitAreRefused) {
    EnsureQtApplication();
    const AllocationLimit limit(1);
    const struct {
        int Width;
        QImage::Format Format;
        const char* File;
        bool Fits;
    } cases[] = {
        {512, QImage::Format_ARGB32, "png", true},   {513, QImage::Format_ARGB32, "png", false},
        {512, QImage::Format_Mono, "bmp", true},     {513, QImage::Format_Mono, "bmp", false},
        {512, QImage::Format_Mono, "png", true},     {513, QImage::Format_Mono, "png", false},
        {513, QImage::Format_ARGB32, "webp", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + " " + c.File);
        QImage image(c.Width, 512, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QByteArray bytes = Encoded(image.convertToFormat(c.Format), c.File);
        EXPECT_EQ(Read(bytes).has_value(), c.Fits);
        EXPECT_EQ(RaisedMessage([&] { DecodePictureBytes(bytes); }),
                  c.Fits ? "" : "Could not load image");
    }
}

}  // namespace
}  // namespace htmlpopup
