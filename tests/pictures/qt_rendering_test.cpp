// The markup's images drawn on the Qt canvas: real pixels of a container picture,
// file-type icons and a tiled page background.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>
#include <utility>

#include "FileIcons.h"
#include "HTMLPictureCache.h"
#include "PictureContainer.h"
#include "PictureTestSupport.h"
#include "QtCanvas.h"
#include "RenderMarkup.h"

namespace htmlpopup {
namespace {

class QtRenderingTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureQtApplication();
        TPictureItem* item = container_.Items().Add();
        item->Name = "Info";
        testing::LoadBytes(item->Picture(), testing::InfoIconBytes());
    }

    // The text rendered into a white image on the Qt canvas at 96 pixels per inch.
    QImage Render(const std::string& text, const TRect& rect, int width = 120, int height = 80) {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QtCanvas canvas(image);
        canvas.SetPixelsPerInch(96, 96);
        RenderMarkupParams params;
        params.Rect = rect;
        params.PictureContainer = &container_;
        params.PictureCache = &cache_;
        params.FileIcons = &SystemFileIcons();
        RenderMarkupOutputs outputs;
        RenderMarkup(canvas, text, params, outputs);
        return image;
    }

    TPictureContainer container_{nullptr};
    THTMLPictureCache cache_;
};

bool IsBlue(QRgb pixel) {
    return qBlue(pixel) > 150 && qRed(pixel) < 120;
}
bool IsWhite(QRgb pixel) {
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

// The icon as it should look on white: its premultiplied pixels laid over white.
QRgb IconPixelOnWhite(const Bitmap& icon, int x, int y) {
    const QRgb p = icon.Pixel(x, y);
    const int rest = 255 - qAlpha(p);
    return qRgb(qRed(p) + rest, qGreen(p) + rest, qBlue(p) + rest);
}

// Whether the image shows the icon with its top left at (left, top), up to a
// rounding step of the blending.
bool ShowsIcon(const QImage& image, const Bitmap& icon, int left, int top) {
    for (int y = 0; y < icon.Height; ++y)
        for (int x = 0; x < icon.Width; ++x) {
            const QRgb want = IconPixelOnWhite(icon, x, y);
            const QRgb got = image.pixel(left + x, top + y);
            if (std::abs(qRed(want) - qRed(got)) > 2 || std::abs(qGreen(want) - qGreen(got)) > 2 ||
                std::abs(qBlue(want) - qBlue(got)) > 2)
                return false;
        }
    return true;
}

TEST_F(QtRenderingTest, ContainerPictureIsDrawnAtItsNaturalSize) {
    const QImage image = Render("<IMG src=\"info\">x", TRect{0, 0, 120, 80});
    // The 32 x 32 icon from x 1 (the rectangle's left edge plus one): a blue disc.
    EXPECT_TRUE(IsBlue(image.pixel(1 + 8, 16)));
    EXPECT_TRUE(IsBlue(image.pixel(1 + 24, 16)));
    bool whiteLetter = false;  // the "i" down the middle of the disc
    for (int y = 4; y < 28; ++y) whiteLetter |= qRed(image.pixel(1 + 16, y)) > 220;
    EXPECT_TRUE(whiteLetter);
    for (int x = 0; x < 120; ++x) EXPECT_FALSE(IsBlue(image.pixel(x, 40))) << x;
}

TEST_F(QtRenderingTest, FileTypeIconsShowTheThemeIcons) {
    const Bitmap textIcon = SystemFileIcons().IconBitmap(FileIconIndex::TextFile, false);
    ASSERT_EQ(textIcon.Width, 16);
    EXPECT_TRUE(ShowsIcon(Render("<IMG src=\"SSYS:.TXT\">", TRect{0, 0, 120, 80}), textIcon, 1, 0));

    QTemporaryDir temporary;
    ASSERT_TRUE(QDir(temporary.path()).mkdir("Mixed"));
    const std::string folder = temporary.path().toStdString() + "/Mixed";
    const Bitmap folderIcon = SystemFileIcons().IconBitmap(FileIconIndex::Folder, true);
    ASSERT_EQ(folderIcon.Width, 32);
    // The source arrives upper-cased; the folder is found all the same.
    EXPECT_TRUE(ShowsIcon(Render("<IMG src=\"LSYS:" + folder + "\">", TRect{0, 0, 120, 80}),
                          folderIcon, 1, 0));
}

TEST_F(QtRenderingTest, PageBackgroundTilesThePictureInsideTheRectangle) {
    const QImage image = Render("<BODY background=\"INFO\">", TRect{10, 10, 90, 60});
    // Tiles of 32 x 32 from (10, 10): the same pixel in every tile, cut at 90 and 60.
    for (const auto& [x, y] : {std::pair{10, 10}, {42, 10}, {74, 10}, {10, 42}, {42, 42}}) {
        EXPECT_TRUE(IsBlue(image.pixel(x + 8, y + 16))) << x << "," << y;
        EXPECT_EQ(image.pixel(x + 8, y + 16), image.pixel(10 + 8, 10 + 16)) << x << "," << y;
    }
    for (int y = 0; y < 80; ++y) EXPECT_TRUE(IsWhite(image.pixel(95, y))) << y;
    for (int x = 0; x < 120; ++x) EXPECT_TRUE(IsWhite(image.pixel(x, 65))) << x;
    EXPECT_TRUE(IsWhite(image.pixel(5, 20)));
}

}  // namespace
}  // namespace htmlpopup
