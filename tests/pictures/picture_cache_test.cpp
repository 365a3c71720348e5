// THTMLPictureCache: exact-key lookup in creation order (also as keys change),
// ownership of the pictures, index errors, the renderer's way of filling it, and
// the budget for decoded pixels.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <random>
#include <vector>

#include "Exception.h"
#include "FindPicture.h"
#include "GifFixtures.h"
#include "HTMLPictureCache.h"
#include "PictureTestSupport.h"
#include "QtCanvas.h"

namespace htmlpopup {
namespace {

using testing::EnsureQtApplication;
using testing::LoadBytes;

TEST(HTMLPictureCache, LookupIsExactAndTheEarlierOfEqualKeysWins) {
    THTMLPictureCache cache;
    EXPECT_EQ(cache.LookupPicture(""), nullptr);
    EXPECT_EQ(cache.LookupPicture("X://A"), nullptr);

    THTMLPicture* unnamed = cache.NewPicture();
    EXPECT_TRUE(unnamed->Empty());
    THTMLPicture* first = cache.NewPicture();
    first->SetLoadInBackground(false);
    first->LoadFromLocation("x://a");
    THTMLPicture* second = cache.NewPicture();
    second->SetLoadInBackground(false);
    second->LoadFromLocation("X://A");

    EXPECT_EQ(cache.Count(), 3);
    EXPECT_EQ(cache.LookupPicture(""), unnamed);  // only the empty key finds it
    EXPECT_EQ(cache.LookupPicture("X://A"), first);
    EXPECT_EQ(cache.LookupPicture("x://a"), nullptr);  // the cache raises nothing
    EXPECT_EQ(cache.LookupPicture("X://A "), nullptr);
    EXPECT_EQ(cache.PictureAt(2), second);
}

// The first picture, in creation order, with the key: what LookupPicture gives.
THTMLPicture* SearchInOrder(const THTMLPictureCache& cache, const std::string& key) {
    for (int i = 0; i < cache.Count(); ++i)
        if (cache.PictureAt(i)->CacheKey() == key) return cache.PictureAt(i);
    return nullptr;
}

// Pictures made, and given locations again, in random order: after every step the
// lookup of each key (the empty key of pictures without a location too) gives the
// first picture with it.
TEST(HTMLPictureCache, LookupAgreesWithASearchInOrderAsKeysChange) {
    const std::vector<std::string> keys = {"", "X://A", "X://B", "X://C", "X://D"};
    std::mt19937 random(13);
    THTMLPictureCache cache;
    for (int step = 0; step < 400; ++step) {
        const std::string& key = keys[random() % keys.size()];
        THTMLPicture* picture = cache.Count() > 0 && random() % 2 == 0
                                    ? cache.PictureAt(static_cast<int>(random() % cache.Count()))
                                    : cache.NewPicture();
        picture->SetLoadInBackground(false);
        picture->LoadFromLocation(key);
        for (const std::string& k : keys) {
            SCOPED_TRACE("step " + std::to_string(step) + ", key " + k);
            ASSERT_EQ(cache.LookupPicture(k), SearchInOrder(cache, k));
        }
    }
}

TEST(HTMLPictureCache, PictureAtOutsideTheListRaisesAListError) {
    THTMLPictureCache cache;
    EXPECT_THROW(cache.PictureAt(0), EListError);
    cache.NewPicture();
    EXPECT_NO_THROW(cache.PictureAt(0));
    for (int index : {-1, 1, 100}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(cache.PictureAt(index), EListError);
    }
}

TEST(HTMLPictureCache, DestroyingTheCacheDestroysItsPictures) {
    // Each picture holds a handler that holds the token; a destroyed picture
    // releases it.
    auto token = std::make_shared<int>(0);
    {
        THTMLPictureCache cache;
        for (int i = 0; i < 3; ++i) cache.NewPicture()->OnChange = [token](TGraphic*) {};
        EXPECT_EQ(token.use_count(), 4);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(HTMLPictureCache, TheRendererLoadsALocationOnceForManyPaints) {
    EnsureQtApplication();
    THTMLPictureCache cache;
    MarkupPicture* shown = nullptr;
    for (int paint = 0; paint < 100; ++paint) shown = FindPicture("RES://INFO", nullptr, &cache);
    ASSERT_EQ(cache.Count(), 1);
    EXPECT_EQ(shown, cache.PictureAt(0));
    EXPECT_EQ(shown->Width(), 32);

    // A location that loads nothing stays in the cache, empty, and is not tried again.
    for (int paint = 0; paint < 5; ++paint)
        EXPECT_EQ(FindPicture("HTTP://NOWHERE/X.GIF", nullptr, &cache), nullptr);
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_FALSE(cache.PictureAt(1)->DownloadPending());
    EXPECT_EQ(cache.PictureAt(1)->PendingLocation(), "HTTP://NOWHERE/X.GIF");
}

// A PNG of `width` x `height` pixels whose colour changes from pixel to pixel and
// with the seed, so that pixels decoded again can be told from any others.
QByteArray PatternPng(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgba(x + seed, y, x ^ y, 255 - seed));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// What the picture draws at its natural size on white, on the Qt canvas.
QImage Drawn(const MarkupPicture& picture) {
    QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QtCanvas canvas(image);
    canvas.SetPixelsPerInch(96, 96);
    picture.Draw(canvas, {0, 0, image.width(), image.height()});
    return image;
}

// Pictures shown by "FILE://" location, each 64 x 64 pixels (16 KiB decoded),
// under a budget with room for two: the cache holds two decoded pictures at most,
// and one drawn again after it dropped its pixels shows the same pixels.
TEST(HTMLPictureCache, DecodedPixelsStayWithinTheBudgetAndComeBackAlike) {
    EnsureQtApplication();
    constexpr std::size_t kDecodedBytes = 64 * 64 * 4;
    QTemporaryDir folder;
    THTMLPictureCache cache;
    cache.SetDecodedBytesLimit(2 * kDecodedBytes + kDecodedBytes / 2);
    std::vector<QImage> firstDrawn;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        QFile file(folder.filePath(QString("p%1.png").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PatternPng(64, 64, 40 * i));
        file.close();
        const MarkupPicture* picture =
            FindPicture("FILE://" + file.fileName().toUpper().toStdString(), nullptr, &cache);
        ASSERT_NE(picture, nullptr);
        firstDrawn.push_back(Drawn(*picture));
        EXPECT_EQ(cache.DecodedCount(), std::min(i + 1, 2));
        EXPECT_EQ(cache.DecodedBytes(), cache.DecodedCount() * kDecodedBytes);
    }
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const THTMLPicture& picture = *cache.PictureAt(i);
        EXPECT_EQ(picture.PixelWidth(), 64);  // the size stays while the pixels are gone
        EXPECT_EQ(Drawn(picture), firstDrawn[static_cast<size_t>(i)]);
        EXPECT_EQ(cache.DecodedCount(), 2);
    }
    EXPECT_NE(firstDrawn[0], firstDrawn[1]);
}

// Pictures of 128 pixels wide and 1, 2, 3 and 4 rows high (512 bytes a row),
// under a budget of 6 rows. After A, B, C are decoded and A is drawn again,
// decoding D drops B, then C, the least recently drawn; A and D stay.
TEST(HTMLPictureCache, TheLeastRecentlyDrawnDropTheirPixelsFirst) {
    EnsureQtApplication();
    constexpr std::size_t kRow = 128 * 4;
    THTMLPictureCache cache;
    cache.SetDecodedBytesLimit(6 * kRow);
    std::vector<THTMLPicture*> pictures;
    for (int rows = 1; rows <= 3; ++rows) {
        pictures.push_back(cache.NewPicture());
        LoadBytes(*pictures.back(), PatternPng(128, rows, rows));
    }
    EXPECT_EQ(cache.DecodedBytes(), 6 * kRow);
    Drawn(*pictures[0]);
    pictures.push_back(cache.NewPicture());
    LoadBytes(*pictures.back(), PatternPng(128, 4, 4));
    EXPECT_EQ(cache.DecodedBytes(), (1 + 4) * kRow);
    EXPECT_EQ(cache.DecodedCount(), 2);
    EXPECT_FALSE(pictures[1]->SourceBytes().isEmpty());  // bytes without a location stay
}

// A GIF showing its second frame: lowering the budget to nothing drops its pixels
// at once; drawn again it shows the same frame at the same place, and keeps the
// pixels while it is the picture last drawn, though they exceed the budget.
// An icon's larger entries are decoded pixels too, and come back with the rest.
TEST(HTMLPictureCache, AnIconsLargerSizesCountInTheBudget) {
    EnsureQtApplication();
    THTMLPictureCache cache;
    THTMLPicture* icon = cache.NewPicture();
    LoadBytes(*icon, testing::InfoIconBytes());
    const std::size_t bytes = (32 * 32 + 48 * 48) * 4;
    EXPECT_EQ(cache.DecodedBytes(), bytes);
    cache.SetDecodedBytesLimit(0);  // the picture's pixels are dropped when another is used
    THTMLPicture* other = cache.NewPicture();
    LoadBytes(*other, testing::InfoIconBytes());
    EXPECT_EQ(cache.DecodedBytes(), bytes) << "only the one in use";
    cache.SetDecodedBytesLimit(bytes * 4);
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    QtCanvas canvas(image);
    icon->Draw(canvas, TRect{0, 0, 32, 32});
    EXPECT_EQ(cache.DecodedBytes(), 2 * bytes);
    ASSERT_NE(icon->DecodedBitmap(), nullptr);
    ASSERT_TRUE(icon->DecodedBitmap()->LargerSizes);
    EXPECT_EQ(icon->DecodedBitmap()->LargerSizes->front().Width, 48);
}

TEST(HTMLPictureCache, AGifDecodedAgainShowsTheSameFrame) {
    EnsureQtApplication();
    THTMLPictureCache cache;
    THTMLPicture* picture = cache.NewPicture();
    LoadBytes(*picture,
              testing::ToQByteArray(testing::MakeGif(
                  10, 8, {{0, 0, 2, 2, 1, true}, {3, 1, 4, 3, 0, true}, {5, 4, 5, 4, 1, true}})));
    picture->SetFrame(2);
    const QImage frame = Drawn(*picture);
    EXPECT_EQ(frame.pixel(3, 2), qRgb(0, 0, 0));  // the second frame is black

    cache.SetDecodedBytesLimit(0);
    EXPECT_EQ(cache.DecodedCount(), 0);
    EXPECT_EQ(Drawn(*picture), frame);
    EXPECT_EQ(picture->FrameOffsetX(), 3);
    EXPECT_EQ(picture->FrameOffsetY(), 1);
    EXPECT_EQ(cache.DecodedCount(), 1);
}

}  // namespace
}  // namespace htmlpopup
