// The markup's images drawn on the Qt canvas: real pixels of a container picture,
// file-type icons and a tiled page background, and the demo popup on a screen
// with two device pixels per layout pixel.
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
#include "support/CanvasPixels.h"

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

    // The text rendered into a white image on the Qt canvas at 96 pixels per inch,
    // `ratio` device pixels per layout pixel.
    QImage Render(const std::string& text, const TRect& rect, int width = 120, int height = 80,
                  qreal ratio = 1) {
        QImage image = WhiteImage(width, height, ratio);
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

// The icon's larger entry serves where the screen has more pixels: at 1.5 device
// pixels per pixel its 48 x 48 entry is drawn as it is, at 2 that entry scaled,
// with more shades than the 32 x 32 image doubled could have.
TEST_F(QtRenderingTest, IconsAreDrawnFromTheirLargerEntriesOnScaledScreens) {
    THTMLPicture picture;
    testing::LoadBytes(picture, testing::InfoIconBytes());
    const Bitmap& natural = *picture.DecodedBitmap();
    ASSERT_TRUE(natural.LargerSizes);
    const Bitmap& large = natural.LargerSizes->back();
    ASSERT_EQ(large.Width, 48);

    // From rectangle left 1 the image starts at x 2: 3 device pixels at 1.5.
    const QImage atOneAndAHalf = Render("<IMG src=\"info\">", TRect{1, 0, 120, 80}, 120, 80, 1.5);
    EXPECT_TRUE(ShowsIcon(atOneAndAHalf, large, 3, 0));

    const QImage atTwo = Render("<IMG src=\"info\">", TRect{1, 0, 120, 80}, 120, 80, 2);
    const QImage naturalOnWhite = Render("<IMG src=\"info\">", TRect{1, 0, 120, 80});
    EXPECT_GT(DistinctColours(atTwo.copy(4, 0, 64, 64)),
              DistinctColours(naturalOnWhite.copy(2, 0, 32, 32)) * 3 / 2);
    EXPECT_TRUE(IsBlue(atTwo.pixel(4 + 16, 32))) << "the disc, where the 32 x 32 image has it";
    EXPECT_FALSE(IsBlue(atTwo.pixel(4 + 64 + 2, 32))) << "and no larger";

    const Bitmap textIcon = SystemFileIcons().IconBitmap(FileIconIndex::TextFile, false);
    ASSERT_TRUE(textIcon.LargerSizes);
    EXPECT_TRUE(ShowsIcon(Render("<IMG src=\"SSYS:.TXT\">", TRect{0, 0, 120, 80}, 120, 80, 2),
                          textIcon.LargerSizes->front(), 2, 0))
        << "the theme's icon rendered at 32 x 32 for a 16 x 16 icon";
}

// The demo popup's text at two device pixels per pixel: its bold lines bold and
// antialiased (not the regular strokes of a bitmap face doubled), and its widths
// those of one device pixel per pixel.
TEST_F(QtRenderingTest, DemoPopupAtRatioTwoHasBoldAntialiasedLines) {
    const std::string boldLines =
        "<IMG src=\"INFO\"><B>More help on <FONT color=\"#FF0000\">all tags</FONT> that can be "
        "used is available.</B><BR>";
    std::string regularLines = boldLines;
    regularLines.replace(regularLines.find("<B>"), 3, "");
    regularLines.replace(regularLines.find("</B>"), 4, "");
    const TRect rect{14, 10, 138, 134};
    const QImage bold = Render(boldLines, rect, 150, 150, 2);
    const QImage regular = Render(regularLines, rect, 150, 150, 2);
    // The lines under the 32-pixel icon.
    const QRect text(28, 84, 248, 90);
    EXPECT_GT(Darkness(bold.copy(text)), Darkness(regular.copy(text)) * 5 / 4);
    EXPECT_GT(InBetweenGreyLevels(bold.copy(text)), 8);
}

}  // namespace
}  // namespace htmlpopup
