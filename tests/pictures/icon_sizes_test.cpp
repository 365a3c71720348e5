// An icon file's entries as a picture keeps them: the directory read without
// decoding (records naming the same bytes are one entry, sizes as Qt's reader
// decodes them), the larger sizes chosen for device pixel ratios up to 3 within a
// room of bytes, and what a picture of such a file decodes and keeps.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include "HTMLPictureCache.h"
#include "IconEntries.h"
#include "IconFixtures.h"
#include "LargerSizeChoice.h"
#include "PictureDecoder.h"
#include "PictureTestSupport.h"

namespace htmlpopup {
namespace {

using testing::EnsureQtApplication;
using testing::IconBitmapOf;
using testing::IconRecord;
using testing::LoadBytes;
using testing::MakeIcon;
using testing::PngHeaderOnly;
using testing::Square;

constexpr std::size_t kMiB = 1024 * 1024;

QByteArray Png(const QImage& image) {
    return testing::Encoded(image, "png");
}

// Qt's reading of image `index` of the bytes, premultiplied.
QImage QtReads(const QByteArray& bytes, int index) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.jumpToImage(index)) return QImage();
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool SamePixels(const Bitmap& bitmap, const QImage& image) {
    if (bitmap.Width != image.width() || bitmap.Height != image.height()) return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (bitmap.Pixel(x, y) != reinterpret_cast<const QRgb*>(image.constScanLine(y))[x])
                return false;
    return true;
}

std::vector<int> LargerWidths(const Bitmap& bitmap) {
    std::vector<int> widths;
    if (bitmap.LargerSizes)
        for (const Bitmap& larger : *bitmap.LargerSizes) widths.push_back(larger.Width);
    return widths;
}

class IconSizesTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApplication(); }
};

// The whole directory is read, records past the bytes are not, and every record
// naming the bytes of an earlier one is that entry again.
TEST_F(IconSizesTest, RecordsNamingTheSameBytesAreOneEntry) {
    const QByteArray image = IconBitmapOf(Square(16));
    const QByteArray full =
        MakeIcon(std::vector<IconRecord>(65535, IconRecord{0, 16, 16}), {image});
    // The bytes after the directory are records too, as far as the count goes.
    const QByteArray claiming = MakeIcon({{0, 16, 16}, {0, 16, 16}}, {QByteArray()}, 65535);
    const QByteArray two = MakeIcon({{0, 16, 16}, {1, 32, 32}, {0, 16, 16}, {1, 32, 32}},
                                    {image, IconBitmapOf(Square(32))});
    const struct {
        const char* What;
        QByteArray Bytes;
        std::vector<int> Records;
    } cases[] = {
        {"65,535 records of one image", full, {0}},
        {"a count of 65,535 over two records and no image", claiming, {0}},
        {"two images named twice each", two, {0, 1}},
        {"no icon", Png(Square(4)), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<int> records;
        for (const IconEntry& entry : ReadIconEntries(c.Bytes)) records.push_back(entry.Record);
        EXPECT_EQ(records, c.Records);
    }
}

// The sizes the entries tell without decoding are those Qt's reader decodes
// them at; an entry whose header is not within the bytes tells none.
TEST_F(IconSizesTest, EntriesTellTheSizeQtReadsThemAt) {
    const QByteArray bitmap = IconBitmapOf(Square(40).scaled(40, 30));
    const struct {
        const char* What;
        IconRecord Record;
        QByteArray Image;
        QSize Size;
    } cases[] = {
        {"a bitmap whose record says 0", {0, 0, 0}, bitmap, QSize(40, 30)},
        {"a bitmap whose record says its size", {0, 40, 30}, bitmap, QSize(40, 30)},
        {"a bitmap whose record says less", {0, 20, 10}, bitmap, QSize(20, 10)},
        {"a PNG whose record says 16",
         {0, 16, 16},
         Png(Square(300).scaled(300, 200)),
         QSize(300, 200)},
        {"a bitmap header cut short", {0, 0, 0}, bitmap.left(20), QSize()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const QByteArray icon = MakeIcon({c.Record}, {c.Image});
        const std::vector<IconEntry> entries = ReadIconEntries(icon);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].Size, c.Size);
        EXPECT_EQ(entries[0].Png, c.Image.startsWith("\x89PNG"));
        EXPECT_EQ(QtReads(icon, 0).size(), c.Size.isEmpty() ? QSize(0, 0) : c.Size);
    }
}

TEST(LargerSizeChoice, KeepsTheSizesSomeRatioUpToThreeDrawsFromWithinTheRoom) {
    const std::vector<QSize> sizes = {{16, 16}, {48, 48},   {64, 64},   {40, 40}, {48, 48},
                                      {96, 96}, {128, 128}, {256, 256}, {64, 32}};
    const struct {
        const char* What;
        QSize Natural;
        std::size_t Room;
        std::vector<std::size_t> Chosen;
    } cases[] = {
        // 40, 48, 64 (the first of the two 48s), and 96 = 3 x 32, the narrowest
        // not narrower than three times the natural width.
        {"32 with room", {32, 32}, kMiB, {3, 1, 2, 5}},
        {"32 with room for three", {32, 32}, (40 * 40 + 48 * 48 + 64 * 64) * 4, {3, 1, 2}},
        {"32 with no room", {32, 32}, 0, {}},
        {"100: none is as wide as 300, so every wider one", {100, 100}, kMiB, {6, 7}},
        {"256: nothing wider", {256, 256}, kMiB, {}},
        {"wide 32 x 16: only its shape", {32, 16}, kMiB, {8}},
        {"1 x 1: the narrowest of at least 3", {1, 1}, kMiB, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(ChooseLargerSizes(c.Natural, sizes, c.Room), c.Chosen);
    }
}

// The icon a directory of 65,535 records made out of one 256 x 256 image: it
// decodes that image once and keeps nothing else.
TEST_F(IconSizesTest, AnImageNamedByEveryRecordIsKeptOnce) {
    const QByteArray icon =
        MakeIcon(std::vector<IconRecord>(65535, IconRecord{0, 0, 0}), {IconBitmapOf(Square(256))});
    THTMLPictureCache cache;
    THTMLPicture* picture = cache.NewPicture();
    LoadBytes(*picture, icon);
    EXPECT_EQ(picture->Width(), 256);
    ASSERT_NE(picture->DecodedBitmap(), nullptr);
    EXPECT_EQ(picture->DecodedBitmap()->LargerSizes, nullptr);
    EXPECT_EQ(cache.DecodedBytes(), std::size_t{256} * 256 * 4);
    EXPECT_TRUE(SamePixels(*picture->DecodedBitmap(), QtReads(icon, 0)));
}

// Records of larger images: the picture keeps the larger sizes a device pixel
// ratio up to 3 draws from, each once, as Qt reads them, PNG entries included.
TEST_F(IconSizesTest, LargerEntriesAreKeptUpToThreeTimesTheSize) {
    const std::vector<QByteArray> images = {IconBitmapOf(Square(16)), IconBitmapOf(Square(24)),
                                            Png(Square(32)),          IconBitmapOf(Square(48)),
                                            IconBitmapOf(Square(64)), Png(Square(128))};
    const std::vector<IconRecord> records = {{0, 16, 16}, {2, 32, 32}, {4, 64, 64}, {1, 24, 24},
                                             {2, 32, 32}, {3, 48, 48}, {5, 0, 0},   {2, 32, 32}};
    const QByteArray icon = MakeIcon(records, images);
    const DecodedPicture decoded = DecodePictureBytes(icon);
    EXPECT_EQ(decoded.Pixels.Width, 16);
    ASSERT_EQ(LargerWidths(decoded.Pixels), (std::vector<int>{24, 32, 48}));
    for (const auto& [larger, record] : {std::pair{0, 3}, std::pair{1, 1}, std::pair{2, 5}}) {
        SCOPED_TRACE(record);
        EXPECT_TRUE(SamePixels((*decoded.Pixels.LargerSizes)[larger], QtReads(icon, record)));
    }
    EXPECT_TRUE(SamePixels(decoded.Pixels, QtReads(icon, 0)));
}

// An icon of one 1024 x 1024 PNG named 64 times: one image decoded and kept.
// Behind a 1 x 1 first entry, 16 records of a 4096 x 4096 PNG would take 64 MiB
// more than the 4 bytes of the picture: over the most a picture keeps, so none.
TEST_F(IconSizesTest, LargerSizesStayWithinTheMostAPictureKeeps) {
    QImage large(4096, 4096, QImage::Format_RGB32);
    large.fill(Qt::darkCyan);
    const QByteArray largePng = Png(large);
    const QByteArray sixtyFour =
        MakeIcon(std::vector<IconRecord>(64, IconRecord{0, 0, 0}), {Png(large.scaled(1024, 1024))});
    std::vector<IconRecord> records(17, IconRecord{1, 0, 0});
    records[0] = {0, 1, 1};
    const QByteArray behindOnePixel = MakeIcon(records, {IconBitmapOf(Square(1)), largePng});
    ASSERT_GT(std::size_t{4096} * 4096 * 4 + 4, kMostDecodedBytes);

    const DecodedPicture one = DecodePictureBytes(sixtyFour);
    EXPECT_EQ(one.Pixels.Width, 1024);
    EXPECT_EQ(one.Pixels.ByteCount(), std::size_t{1024} * 1024 * 4);
    const DecodedPicture tiny = DecodePictureBytes(behindOnePixel);
    EXPECT_EQ(tiny.Pixels.Width, 1);
    EXPECT_EQ(tiny.Pixels.LargerSizes, nullptr);
    // With room for it, the same entry is kept: behind a 2 x 2 bitmap of a 2048 one.
    records[0] = {0, 2, 2};
    const DecodedPicture kept = DecodePictureBytes(
        MakeIcon(records, {IconBitmapOf(Square(2)), Png(large.scaled(2048, 2048))}));
    EXPECT_EQ(LargerWidths(kept.Pixels), std::vector<int>{2048});
}

// Entries that tell a size but do not decode are left out; the picture stands.
TEST_F(IconSizesTest, LargerEntriesThatDoNotDecodeAreLeftOut) {
    const QByteArray icon =
        MakeIcon({{0, 16, 16}, {1, 0, 0}, {2, 48, 48}},
                 {IconBitmapOf(Square(16)), PngHeaderOnly(32, 32), IconBitmapOf(Square(48))});
    const DecodedPicture decoded = DecodePictureBytes(icon);
    EXPECT_EQ(decoded.Pixels.Width, 16);
    EXPECT_EQ(LargerWidths(decoded.Pixels), std::vector<int>{48});
}

}  // namespace
}  // namespace htmlpopup
