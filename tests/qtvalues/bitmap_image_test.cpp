// Bitmaps with larger sizes: which one a device size takes, and which images
// become larger sizes.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "BitmapImage.h"

namespace htmlpopup {
namespace {

QImage Square(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    return image;
}

TEST(BitmapImage, TheSmallestSizeThatCoversTheDevicePixelsIsTaken) {
    // The 48 comes before the 32, so a choice that took the first covering image in the order
    // given would fail at 20.
    const Bitmap bitmap = BitmapFromImages(Square(16), {Square(48), Square(32)});
    struct Case {
        int DeviceSize, Taken;
    };
    // Sizes between two images go up, 20 to 32 and 33 to 48; past the largest, 64 and 200 fall
    // back to 48.
    const Case cases[] = {{8, 16},  {16, 16}, {20, 32}, {24, 32}, {32, 32},
                          {33, 48}, {48, 48}, {64, 48}, {200, 48}};
    for (const Case& c : cases) {
        EXPECT_EQ(BitmapForDeviceSize(bitmap, c.DeviceSize, c.DeviceSize).Width, c.Taken)
            << c.DeviceSize;
    }
    EXPECT_EQ(BitmapForDeviceSize(BitmapFromImage(Square(16)), 64, 64).Width, 16);
}

TEST(BitmapImage, OnlyLargerImagesOfTheSameShapeBecomeLargerSizes) {
    QImage wide(64, 32, QImage::Format_ARGB32_Premultiplied);
    wide.fill(Qt::blue);
    // Against the base of 32, 16 is smaller, 32 is no larger and 64 x 32 has another shape, which
    // leaves one.
    const Bitmap bitmap = BitmapFromImages(Square(32), {Square(16), Square(32), wide, Square(64)});
    ASSERT_TRUE(bitmap.LargerSizes);
    ASSERT_EQ(bitmap.LargerSizes->size(), 1u);
    EXPECT_EQ(bitmap.LargerSizes->front().Width, 64);
    EXPECT_EQ(bitmap.LargerSizes->front().Height, 64);
    // With no image kept, LargerSizes itself tests false.
    EXPECT_FALSE(BitmapFromImages(Square(32), {Square(16)}).LargerSizes);
}

}  // namespace
}  // namespace htmlpopup
