/*
 * Checks how TImageList cuts wide strips into images of one size, draws them, lays them over a
 * background colour and stores them as properties. Each test starts from the fixture's fresh list,
 * fills it from generated images and compares single pixels or counts. BitmapCanvas keeps the
 * bitmaps a draw hands over, while QtCanvas shows the result on real pixels. The size has to be
 * set before images are added, since changing it empties the list, and the stored properties
 * follow the same order.
 */
#include "ImageList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#include "Exception.h"
#include "FixedMetricsCanvas.h"
#include "QtCanvas.h"
#include "support/QtTestApp.h"

namespace htmlpopup {
namespace {

// Records every bitmap drawn, pixels included, besides the usual records.
class BitmapCanvas : public FixedMetricsCanvas {
public:
    // Gets one entry for each DrawBitmap call, in call order, so it runs parallel to Records as
    // long as nothing but bitmaps is drawn.
    std::vector<Bitmap> Bitmaps;
    void DrawBitmap(const TRect& rect, const Bitmap& bitmap, bool transparent) override {
        Bitmaps.push_back(bitmap);
        // The base class still has to run, as it adds the record with the rectangle and the
        // transparency flag.
        FixedMetricsCanvas::DrawBitmap(rect, bitmap, transparent);
    }
};

// A strip of `count` images of width x height; image n is filled with the
// opaque colour 0xFF000000 + 0x10 * (n + 1), its pixel (x, y) carrying x and y in
// the green and blue bytes so that a misplaced copy shows.
QImage Strip(int count, int width, int height) {
    QImage image(count * width, height, QImage::Format_ARGB32);
    // x / width picks the image and x % width restarts the column in each. With width 4, x = 5 is
    // column 1 of image 1, so the pixel gets red 0x20, green 1 and blue y. The red byte tells at
    // most 15 images apart.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < count * width; ++x)
            image.setPixel(x, y, qRgb(0x10 * (x / width + 1), x % width, y));
    return image;
}

// Builds the 0xAARRGGBB value that Pixel is compared with. The parts are not masked, so each must
// lie within 0 to 255 or it spills into its neighbour.
std::uint32_t Opaque(int r, int g, int b) {
    return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

class ImageListTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApplication(); }
    TImageList list{nullptr};
};

TEST_F(ImageListTest, StartsEmptyAtSixteenBySixteenMasked) {
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Width(), 16);
    EXPECT_EQ(list.Height(), 16);
    EXPECT_TRUE(list.Masked());
}

TEST_F(ImageListTest, AddSplitsAStripIntoImagesOfTheListsWidth) {
    struct Case {
        int width, height, addedCount, firstIndex;
    };
    // The count is width / 16 in whole numbers: 40 / 16 gives 2 and drops the last 8 columns. The
    // height must be exactly 16; otherwise nothing is added and the result is -1.
    const Case cases[] = {
        {16, 16, 1, 0},   // one image
        {48, 16, 3, 0},   // a strip of three
        {40, 16, 2, 0},   // the narrow piece on the right is dropped
        {15, 16, 0, -1},  // narrower than one image
        {32, 15, 0, -1},  // another height
        {32, 17, 0, -1},
    };
    for (const Case& c : cases) {
        // A new list for each case, so the first index is 0 whenever something is added.
        TImageList images(nullptr);
        EXPECT_EQ(images.Add(QImage(c.width, c.height, QImage::Format_ARGB32)), c.firstIndex)
            << c.width << "x" << c.height;
        EXPECT_EQ(images.Count(), c.addedCount) << c.width << "x" << c.height;
    }
}

TEST_F(ImageListTest, ImagesKeepTheirPiecesPixelsAndFollowEachOther) {
    list.SetSize(4, 3);
    ASSERT_EQ(list.Add(Strip(2, 4, 3)), 0);
    // Add returns the index of the first new image, which equals the count before the call, here
    // 2.
    ASSERT_EQ(list.Add(Strip(1, 4, 3)), 2);
    ASSERT_EQ(list.Count(), 3);
    for (int index : {0, 1}) {
        const Bitmap image = list.Image(index);
        ASSERT_EQ(image.Width, 4);
        ASSERT_EQ(image.Height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(image.Pixel(x, y), Opaque(0x10 * (index + 1), x, y));
    }
    // Image 2 is the first piece of the second strip, so its red is 0x10 again and not 0x30.
    EXPECT_EQ(list.Image(2).Pixel(3, 2), Opaque(0x10, 3, 2));
}

TEST_F(ImageListTest, DrawPutsTheImageAtThePointWithItsMask) {
    list.SetSize(2, 2);
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(qRgb(200, 0, 0));
    // The mask is cut like the image. Its pixel (1, 0) falls into image 0, and (2, 1) becomes (0,
    // 1) of image 1, because that piece starts at column 2.
    QImage mask(4, 2, QImage::Format_RGB32);  // white is transparent
    mask.fill(Qt::black);
    mask.setPixel(1, 0, qRgb(255, 255, 255));
    mask.setPixel(2, 1, qRgb(255, 255, 255));
    ASSERT_EQ(list.Add(image, mask), 0);

    BitmapCanvas canvas;
    list.Draw(canvas, 30, 40, 1);
    ASSERT_EQ(canvas.Records.size(), 1u);
    // Right and bottom are the point plus the list's size: 30 + 2 and 40 + 2.
    EXPECT_EQ(canvas.Records[0].Rect, (TRect{30, 40, 32, 42}));
    EXPECT_TRUE(canvas.Records[0].BitmapTransparent);
    const Bitmap& drawn = canvas.Bitmaps[0];
    EXPECT_EQ(drawn.Pixel(0, 0), Opaque(200, 0, 0));
    EXPECT_EQ(drawn.Pixel(0, 1), 0u);  // the mask's white pixel at (2, 1) of the strip
    EXPECT_EQ(drawn.Pixel(1, 1), Opaque(200, 0, 0));
    // A masked pixel is kept as plain 0, with its colour cleared along with its alpha.
    EXPECT_EQ(list.Image(0).Pixel(1, 0), 0u);
}

// On real pixels: the masked-out pixel shows what was under it, the rest the image.
TEST_F(ImageListTest, DrawOnTheQtCanvasLeavesMaskedPixelsAlone) {
    list.SetSize(2, 2);
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 200));
    QImage mask(2, 2, QImage::Format_RGB32);
    mask.fill(Qt::black);
    mask.setPixel(1, 1, qRgb(255, 255, 255));
    ASSERT_EQ(list.Add(image, mask), 0);

    QImage target(6, 6, QImage::Format_ARGB32_Premultiplied);
    target.fill(qRgb(0, 255, 0));
    {
        QtCanvas canvas(target);
        list.Draw(canvas, 3, 2, 0);
        list.Draw(canvas, 0, 0, 1);  // out of range: nothing
    }
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // The 2 x 2 image drawn at 3, 2 covers columns 3 and 4 and rows 2 and 3. Its masked
            // pixel (1, 1) lands on (4, 3), which must still show the green below.
            const bool image = x >= 3 && x < 5 && y >= 2 && y < 4 && !(x == 4 && y == 3);
            EXPECT_EQ(target.pixel(x, y), image ? qRgb(0, 0, 200) : qRgb(0, 255, 0))
                << x << "," << y;
        }
}

TEST_F(ImageListTest, AddMaskedMakesOneColourTransparent) {
    list.SetSize(2, 1);
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 255));
    image.setPixel(1, 0, qRgb(1, 2, 3));
    ASSERT_EQ(list.AddMasked(image, QColor(255, 0, 255)), 0);
    // The pixel that equals the given colour becomes fully transparent, while the other one stays
    // opaque and unchanged.
    EXPECT_EQ(list.Image(0).Pixel(0, 0), 0u);
    EXPECT_EQ(list.Image(0).Pixel(1, 0), Opaque(1, 2, 3));
}

TEST_F(ImageListTest, GetBitmapLaysTheImageOverTheBackgroundColour) {
    list.SetSize(3, 1);
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));       // transparent
    image.setPixel(1, 0, qRgba(0, 0, 255, 255));   // opaque blue
    image.setPixel(2, 0, qRgba(255, 0, 0, 0x80));  // half red
    ASSERT_EQ(list.Add(image), 0);

    const Bitmap onWhite = list.GetBitmap(0);  // clNone: white
    EXPECT_EQ(onWhite.Pixel(0, 0), Opaque(255, 255, 255));
    EXPECT_EQ(onWhite.Pixel(1, 0), Opaque(0, 0, 255));
    // Alpha 0x80 contributes red 128 and lets 255 - 128 = 127 of the white through, which gives
    // 255, 127, 127.
    EXPECT_EQ(onWhite.Pixel(2, 0), Opaque(255, 127, 127));

    // The background is applied when GetBitmap is called, so changing BkColor takes effect without
    // adding the image again. Over lime the half red pixel keeps its own 0x80 and takes 127 of the
    // green.
    list.BkColor = clLime;
    const Bitmap onLime = list.GetBitmap(0);
    EXPECT_EQ(onLime.Pixel(0, 0), Opaque(0, 255, 0));
    EXPECT_EQ(onLime.Pixel(2, 0), Opaque(0x80, 127, 0));
}

TEST_F(ImageListTest, AnUnmaskedListDrawsOpaqueOverItsBackground) {
    list.SetSize(1, 1);
    list.SetMasked(false);
    list.BkColor = clBlue;
    QImage image(1, 1, QImage::Format_ARGB32);
    // A fully transparent source leaves BkColor as the one possible origin of the blue checked
    // below.
    image.fill(Qt::transparent);
    ASSERT_EQ(list.Add(image), 0);
    BitmapCanvas canvas;
    list.Draw(canvas, 0, 0, 0);
    ASSERT_EQ(canvas.Bitmaps.size(), 1u);
    EXPECT_FALSE(canvas.Records[0].BitmapTransparent);
    EXPECT_EQ(canvas.Bitmaps[0].Pixel(0, 0), Opaque(0, 0, 255));
}

TEST_F(ImageListTest, IndexesOutOfRangeGiveNothing) {
    ASSERT_EQ(list.Add(Strip(2, 16, 16)), 0);
    BitmapCanvas canvas;
    // With two images the valid indexes are 0 and 1, so -1 and 2 are the nearest ones outside.
    for (int index : {-1, 2, 1000}) {
        EXPECT_TRUE(list.GetBitmap(index).IsNull()) << index;
        EXPECT_TRUE(list.Image(index).IsNull()) << index;
        list.Draw(canvas, 0, 0, index);
    }
    EXPECT_TRUE(canvas.Records.empty());
    // A valid index still gives a bitmap, so the null results above come from the range and not
    // from an unusable list.
    EXPECT_FALSE(list.GetBitmap(1).IsNull());
}

TEST_F(ImageListTest, ChangingTheSizeEmptiesTheListAndBadSizesRaise) {
    ASSERT_EQ(list.Add(Strip(2, 16, 16)), 0);
    // Setting the size the list already has is no change and keeps the images.
    list.SetSize(16, 16);
    EXPECT_EQ(list.Count(), 2);
    // Images cut at the old width would not fit the new one, so the list is emptied.
    list.SetWidth(8);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Width(), 8);
    EXPECT_THROW(list.SetWidth(0), Exception);
    EXPECT_THROW(list.SetHeight(-3), Exception);
    // The width of 16 is acceptable by itself, but the bad height refuses the whole call. The
    // width is still 8 below, so neither part was applied.
    EXPECT_THROW(list.SetSize(16, 40000), Exception);
    EXPECT_EQ(list.Width(), 8);
    EXPECT_EQ(list.Height(), 16);
}

TEST_F(ImageListTest, AddFromFileSplitsTheFilesStrip) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("strip.png");
    // PNG is lossless, so the exact pixel values can be compared after the file is read.
    ASSERT_TRUE(Strip(3, 16, 16).save(path));
    EXPECT_EQ(list.AddFromFile(path), 0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Image(2).Pixel(5, 7), Opaque(0x30, 5, 7));
    // A file that cannot be read gives -1, like a strip that does not fit, and leaves the list as
    // it was.
    EXPECT_EQ(list.AddFromFile(dir.filePath("missing.png")), -1);
    EXPECT_EQ(list.Count(), 3);
}

// Every pixel of every image, including partly transparent ones, survives the
// stored form.
TEST_F(ImageListTest, StoredFormRoundTripIsPixelIdentical) {
    list.SetSize(5, 4);
    // Masked, Tag and the size all differ from those of a new list, so the copy can only show them
    // if it really read them.
    list.SetMasked(false);
    list.Tag = 7;
    QImage image(15, 4, QImage::Format_ARGB32);
    // Red, green, blue and alpha each follow their own formula, and alpha starts at 0 in the first
    // pixel, so swapped channels or lost transparency would show.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 15; ++x)
            image.setPixel(x, y, qRgba(x * 17, y * 60, 255 - x * 9, (x * 37 + y * 71) % 256));
    ASSERT_EQ(list.Add(image), 0);

    StoredProperties stored;
    list.WriteProperties(stored);
    std::vector<std::string> names;
    for (const StoredProperty& p : stored) names.push_back(p.Name);
    // Bitmap must come last. Setting Width or Height empties the list, and the strip is cut by the
    // size in force when it is read.
    EXPECT_EQ(names, (std::vector<std::string>{"Tag", "Width", "Height", "Masked", "Bitmap"}));
    const StoredValue& bitmap = stored.back().Value;
    ASSERT_EQ(bitmap.ValueKind, StoredValue::Kind::Binary);
    const QImage png =
        QImage::fromData(bitmap.Bytes.data(), static_cast<int>(bitmap.Bytes.size()), "PNG");
    // All images are stored side by side in one PNG: 3 images of width 5 make 15 columns.
    EXPECT_EQ(png.size(), QSize(15, 4));
    EXPECT_TRUE(png.hasAlphaChannel());

    TImageList copy(nullptr);
    for (const StoredProperty& p : stored) EXPECT_TRUE(copy.ReadProperty(p.Name, p.Value));
    EXPECT_EQ(copy.Tag, 7);
    EXPECT_EQ(copy.Width(), 5);
    EXPECT_EQ(copy.Height(), 4);
    EXPECT_FALSE(copy.Masked());
    ASSERT_EQ(copy.Count(), 3);
    // The copy is compared with the list's own images rather than with the source QImage, so this
    // checks the stored form alone and not the conversion in Add.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(copy.Image(i).Pixels, list.Image(i).Pixels) << i;
}

TEST_F(ImageListTest, AnEmptyListStoresNoBytesAndReadsBackEmpty) {
    StoredProperties stored;
    list.WriteProperties(stored);
    ASSERT_EQ(stored.back().Name, "Bitmap");
    EXPECT_TRUE(stored.back().Value.Bytes.empty());
    TImageList copy(nullptr);
    // The copy holds an image beforehand, which shows that reading Bitmap replaces the contents
    // instead of adding to them, even when there are no bytes.
    ASSERT_EQ(copy.Add(Strip(1, 16, 16)), 0);
    EXPECT_TRUE(copy.ReadProperty("Bitmap", stored.back().Value));
    EXPECT_EQ(copy.Count(), 0);
}

TEST_F(ImageListTest, BadStoredValuesRaise) {
    const StoredValue garbage = StoredValue::MakeBinary({1, 2, 3, 4});
    EXPECT_THROW(list.ReadProperty("Bitmap", garbage), Exception);
    EXPECT_THROW(list.ReadProperty("Bitmap", StoredValue::MakeInteger(3)), Exception);
    EXPECT_THROW(list.ReadProperty("Width", StoredValue::MakeString("16")), Exception);
    // The kind is right here, but the value goes through the same range rule as SetWidth.
    EXPECT_THROW(list.ReadProperty("Width", StoredValue::MakeInteger(0)), Exception);
    EXPECT_THROW(list.ReadProperty("Height", StoredValue::MakeInteger(1LL << 40)), Exception);
    EXPECT_THROW(list.ReadProperty("Masked", StoredValue::MakeInteger(1)), Exception);
    // An unknown name is reported by false and does not raise.
    EXPECT_FALSE(list.ReadProperty("Colour", StoredValue::MakeInteger(1)));

    // A strip of another height than the list's is refused, not cut.
    TImageList tall(nullptr);
    // The strip is 16 wide, so one image would fit the 16 x 16 list by width; the height of 32 is
    // the sole reason it is refused.
    tall.SetSize(16, 32);
    ASSERT_EQ(tall.Add(QImage(16, 32, QImage::Format_ARGB32)), 0);
    StoredProperties stored;
    tall.WriteProperties(stored);
    EXPECT_THROW(list.ReadProperty("Bitmap", stored.back().Value), Exception);
}

}  // namespace
}  // namespace htmlpopup
