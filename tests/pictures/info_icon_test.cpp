// The demo's information icon: the committed file is what the generator makes,
// has the five images the container's design names, and decodes as a picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include "HTMLPicture.h"
#include "PictureTestSupport.h"

namespace htmlpopup {
namespace {

using testing::EnsureQtApplication;
using testing::InfoIconBytes;
using testing::LoadBytes;

int Word(const QByteArray& bytes, int at) {
    return static_cast<std::uint8_t>(bytes[at]) | (static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

int Long(const QByteArray& bytes, int at) {
    return Word(bytes, at) | (Word(bytes, at + 2) << 16);
}

TEST(InfoIcon, HasFiveBmpImagesIn8478Bytes) {
    const QByteArray icon = InfoIconBytes();
    ASSERT_EQ(icon.size(), 8478);
    EXPECT_EQ(icon.left(6), QByteArray("\0\0\1\0\5\0", 6));
    const struct {
        int Size, Colors, Bits, Bytes;
    } entries[] = {
        {32, 0, 8, 40 + 1024 + 32 * 32 + 32 * 4}, {32, 16, 4, 40 + 64 + 32 * 16 + 32 * 4},
        {16, 0, 8, 40 + 1024 + 16 * 16 + 16 * 4}, {16, 16, 4, 40 + 64 + 16 * 8 + 16 * 4},
        {48, 0, 8, 40 + 1024 + 48 * 48 + 48 * 8},
    };
    int offset = 6 + 5 * 16;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const int at = 6 + 16 * i;
        EXPECT_EQ(static_cast<std::uint8_t>(icon[at]), entries[i].Size);
        EXPECT_EQ(static_cast<std::uint8_t>(icon[at + 1]), entries[i].Size);
        EXPECT_EQ(static_cast<std::uint8_t>(icon[at + 2]), entries[i].Colors);
        EXPECT_EQ(Word(icon, at + 4), 1);
        EXPECT_EQ(Word(icon, at + 6), entries[i].Bits);
        EXPECT_EQ(Long(icon, at + 8), entries[i].Bytes);
        EXPECT_EQ(Long(icon, at + 12), offset);
        // The image's BITMAPINFOHEADER: size 40, width, twice the height (mask).
        EXPECT_EQ(Long(icon, offset), 40);
        EXPECT_EQ(Long(icon, offset + 4), entries[i].Size);
        EXPECT_EQ(Long(icon, offset + 8), 2 * entries[i].Size);
        EXPECT_EQ(Word(icon, offset + 14), entries[i].Bits);
        offset += entries[i].Bytes;
    }
    EXPECT_EQ(offset, 8478);
}

TEST(InfoIcon, QtReadsAllFiveImages) {
    EnsureQtApplication();
    QImageReader reader(testing::InfoIconPath());
    ASSERT_EQ(reader.imageCount(), 5);
    std::vector<int> sizes;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), image.height());
        sizes.push_back(image.width());
    }
    EXPECT_EQ(sizes, (std::vector<int>{32, 32, 16, 16, 48}));
}

// The reader shows the first image of the file: 32 x 32 in 256 colours.
TEST(InfoIcon, DecodesAsThePictureOfThe32PixelImage) {
    EnsureQtApplication();
    THTMLPicture picture;
    LoadBytes(picture, InfoIconBytes());
    EXPECT_EQ(picture.Width(), 32);
    EXPECT_EQ(picture.Height(), 32);
    EXPECT_EQ(picture.PixelWidth(), 32);
    EXPECT_EQ(picture.CountFrames(), -1);
    const Bitmap* bitmap = picture.DecodedBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Pixel(0, 0) >> 24, 0u);       // transparent corner
    EXPECT_EQ(bitmap->Pixel(16, 8), 0xFFFFFFFFu);   // the dot of the "i"
    EXPECT_EQ(bitmap->Pixel(16, 20), 0xFFFFFFFFu);  // its stem
    const std::uint32_t disc = bitmap->Pixel(6, 16);
    EXPECT_EQ(disc >> 24, 0xFFu);
    EXPECT_GT(disc & 0xFF, (disc >> 16) & 0xFF);  // more blue than red
}

// The 48 x 48 image comes along as the picture's larger size, for screens with
// more device pixels per pixel; the 16 x 16 ones and the second 32 x 32 do not.
TEST(InfoIcon, Its48PixelImageComesAlongAsTheLargerSize) {
    EnsureQtApplication();
    THTMLPicture picture;
    LoadBytes(picture, InfoIconBytes());
    const Bitmap* bitmap = picture.DecodedBitmap();
    ASSERT_NE(bitmap, nullptr);
    ASSERT_TRUE(bitmap->LargerSizes);
    ASSERT_EQ(bitmap->LargerSizes->size(), 1u);
    const Bitmap& large = bitmap->LargerSizes->front();
    QImageReader reader(testing::InfoIconPath());
    ASSERT_TRUE(reader.jumpToImage(4));
    const QImage entry = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(large.Width, 48);
    ASSERT_EQ(large.Height, 48);
    for (int y = 0; y < 48; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(entry.constScanLine(y));
        for (int x = 0; x < 48; ++x) ASSERT_EQ(large.Pixel(x, y), row[x]) << x << "," << y;
    }
}

#ifdef HTMLPOPUP_MAKE_INFO_ICON
TEST(InfoIcon, TheGeneratorMakesTheCommittedFile) {
    QTemporaryDir folder;
    const QString output = folder.filePath("info.ico");
    QProcess generator;
    generator.start(QStringLiteral(HTMLPOPUP_MAKE_INFO_ICON), {output});
    ASSERT_TRUE(generator.waitForFinished(60000));
    ASSERT_EQ(generator.exitCode(), 0);
    QFile made(output);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(made.readAll(), InfoIconBytes());
}
#endif

}  // namespace
}  // namespace htmlpopup
