// When memory runs out, a picture fails to load as it fails for bad data: where
// the classic operations raise, they raise Exception("Could not allocate memory
// for image"); where they leave the picture empty (LoadFromFile, "FILE://"
// locations), it is empty; drawing draws nothing; no std::bad_alloc leaves a
// picture or an image list. Memory "runs out" for every allocation over a size
// (see FailingAllocations.h).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "FailingAllocations.h"
#include "HTMLPictureCache.h"
#include "IconFixtures.h"
#include "ImageList.h"
#include "PictureDecoder.h"
#include "PictureTestSupport.h"
#include "QtCanvas.h"

namespace htmlpopup {
namespace {

using testing::EnsureQtApplication;
using testing::FailingAllocations;
using testing::LoadBytes;
using testing::RaisedMessage;

constexpr std::size_t kSmall = 64 * 1024;  // a 200 x 200 bitmap takes 160 KB
constexpr const char* kNoMemory = "Could not allocate memory for image";

QImage Filled(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(qRgba(20, 90, 160, 255));
    return image;
}

QByteArray Png(int width, int height) {
    return testing::Encoded(Filled(width, height), "png");
}

class OutOfMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApplication(); }
};

TEST_F(OutOfMemoryTest, TheRaisingOperationsRaiseTheAllocationMessage) {
    const QByteArray png = Png(200, 200);
    THTMLPicture loaded;
    LoadBytes(loaded, png);
    const struct {
        const char* What;
        std::function<void(THTMLPicture&)> Operation;
    } cases[] = {
        {"LoadFromStream", [&](THTMLPicture& picture) { LoadBytes(picture, png); }},
        {"ReadData",
         [&](THTMLPicture& picture) {
             QByteArray copy = png;
             QBuffer buffer(&copy);
             buffer.open(QIODevice::ReadOnly);
             picture.ReadData(&buffer);
         }},
        {"Assign", [&](THTMLPicture& picture) { picture.Assign(&loaded); }},
        {"SetFrame",
         [&](THTMLPicture& picture) {
             {
                 FailingAllocations none(SIZE_MAX);
                 LoadBytes(picture, png);
             }
             picture.SetFrame(1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        THTMLPicture picture;
        std::string message;
        {
            FailingAllocations failing(kSmall);
            message = RaisedMessage([&] { c.Operation(picture); });
        }
        EXPECT_EQ(message, kNoMemory);
        EXPECT_GT(FailingAllocations::Failed(), 0);
        // As after any decoding failure: the bytes stay, nothing is decoded.
        EXPECT_FALSE(picture.Empty());
        EXPECT_EQ(picture.SourceBytes(), png);
        EXPECT_EQ(picture.Width(), 0);
        EXPECT_EQ(picture.DecodedBitmap(), nullptr);
    }
}

TEST_F(OutOfMemoryTest, FilesAndFileLocationsLeaveThePictureEmpty) {
    QTemporaryDir folder;
    QFile file(folder.filePath("Big.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Png(200, 200));
    file.close();
    const std::string location = "file://" + folder.filePath("BIG.PNG").toStdString();
    for (const bool inCache : {false, true}) {
        SCOPED_TRACE(inCache);
        THTMLPictureCache cache;
        THTMLPicture own;
        THTMLPicture& byFile = inCache ? *cache.NewPicture() : own;
        THTMLPicture byLocation;
        {
            FailingAllocations failing(kSmall);
            EXPECT_NO_THROW(byFile.LoadFromFile(file.fileName()));
            EXPECT_NO_THROW(byLocation.LoadFromLocation(location));
        }
        EXPECT_TRUE(byFile.Empty());
        EXPECT_TRUE(byLocation.Empty());
        byFile.LoadFromFile(file.fileName());
        EXPECT_EQ(byFile.Width(), 200);
    }
}

// A cache picture whose pixels were dropped decodes them again when drawn: with
// no memory for them it draws nothing, and draws again when there is.
TEST_F(OutOfMemoryTest, APictureDecodingAgainDrawsNothingWithoutMemory) {
    THTMLPictureCache cache;
    THTMLPicture* picture = cache.NewPicture();
    LoadBytes(*picture, Png(200, 200));
    cache.SetDecodedBytesLimit(0);
    ASSERT_EQ(cache.DecodedCount(), 0);
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QtCanvas canvas(image);
    {
        FailingAllocations failing(kSmall);
        EXPECT_NO_THROW(picture->Draw(canvas, TRect{0, 0, 200, 200}));
    }
    EXPECT_EQ(image.pixel(100, 100), qRgb(255, 255, 255));
    picture->Draw(canvas, TRect{0, 0, 200, 200});
    EXPECT_EQ(image.pixel(100, 100), qRgb(20, 90, 160));
}

// Larger sizes there is no memory for are left out; the picture stands.
TEST_F(OutOfMemoryTest, AnIconKeepsItsPictureWithoutTheLargerSizes) {
    using testing::IconBitmapOf;
    using testing::Square;
    const QByteArray icon =
        testing::MakeIcon({{0, 16, 16}, {1, 0, 0}}, {IconBitmapOf(Square(16)), Png(200, 200)});
    DecodedPicture decoded;
    {
        FailingAllocations failing(kSmall);
        decoded = DecodePictureBytes(icon);
    }
    EXPECT_EQ(decoded.Pixels.Width, 16);
    EXPECT_EQ(decoded.Pixels.LargerSizes, nullptr);
    EXPECT_NE(DecodePictureBytes(icon).Pixels.LargerSizes, nullptr);
}

// An image list adds all pieces of an image or none.
TEST_F(OutOfMemoryTest, AnImageListAddsNothingItHasNoMemoryFor) {
    TImageList list(nullptr);
    list.SetSize(200, 200);
    const QImage strip = Filled(600, 200);
    QImage mask(600, 200, QImage::Format_RGB32);
    mask.fill(Qt::black);
    const struct {
        const char* What;
        std::function<int()> Add;
    } cases[] = {
        {"Add", [&] { return list.Add(strip); }},
        {"Add with a mask", [&] { return list.Add(strip, mask); }},
        {"AddMasked", [&] { return list.AddMasked(strip, Qt::red); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const std::uint64_t changes = list.ChangeCount();
        int added = 0;
        {
            FailingAllocations failing(kSmall, /*spared*/ 1);  // the second piece fails
            added = c.Add();
        }
        EXPECT_EQ(added, -1);
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.ChangeCount(), changes);
    }
    EXPECT_EQ(list.Add(strip), 0);
    EXPECT_EQ(list.Count(), 3);

    const QByteArray png = testing::Encoded(strip, "png");
    const StoredValue stored =
        StoredValue::MakeBinary(std::vector<std::uint8_t>(png.cbegin(), png.cend()));
    std::string message;
    {
        FailingAllocations failing(kSmall);
        message = RaisedMessage([&] { list.ReadProperty("Bitmap", stored); });
    }
    EXPECT_EQ(message, "Invalid image list data");
}

}  // namespace
}  // namespace htmlpopup
