// The popup window on a screen scaled to 200 %: ctest runs this program with
// QT_SCALE_FACTOR=2 on the offscreen platform. What the window paints has two
// device pixels per layout pixel; its bold text is bold and antialiased and its
// icon is drawn from the picture's 48-pixel entry, not doubled.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QSet>
#include <memory>

#include "HTMLPopupWindow.h"
#include "PictureContainer.h"
#include "support/CanvasPixels.h"
#include "support/PopupTestSupport.h"

namespace htmlpopup {
namespace {

class ScaledPopupWindow : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetApplication();
        form = std::make_unique<TestForm>();
        container = new TPictureContainer(form.get());
        TPictureItem* item = container->Items().Add();
        item->Name = "INFO";
        item->Picture().LoadFromFile(QStringLiteral(HTMLPOPUP_SOURCE_DIR "/demo/info.ico"));
        window = new THTMLPopupWindow(form.get());
        window->SetFont(TFont{});
        window->SetColor(clWhite);
        window->SetBorderSize(0);
        window->SetPictureContainer(container);
        window->SetWidth(150);
        window->SetHeight(150);
    }
    void TearDown() override { form.reset(); }

    // The window's painting in device pixels.
    QImage Paint(const std::string& text) {
        window->SetText(text);
        const QPixmap pixmap = window->grab();
        EXPECT_EQ(pixmap.devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
        return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<TestForm> form;
    TPictureContainer* container = nullptr;
    THTMLPopupWindow* window = nullptr;
};

TEST_F(ScaledPopupWindow, PaintsTextAndIconAtDeviceResolution) {
    const QImage bold = Paint("<IMG src=\"INFO\"><BR><B>More help on all tags</B>");
    const QImage regular = Paint("<IMG src=\"INFO\"><BR>More help on all tags");
    ASSERT_EQ(bold.size(), QSize(300, 300));
    const TRect text = window->TextRect();
    // The text line under the 32-pixel icon, in device pixels.
    const QRect line(2 * text.Left, 2 * (text.Top + 32), 2 * text.Width(), 2 * 16);
    EXPECT_GT(Darkness(bold.copy(line)), Darkness(regular.copy(line)) * 5 / 4);
    EXPECT_GT(InBetweenGreyLevels(bold.copy(line)), 8);

    // A 32-pixel icon doubled has at most the colours of its 32 x 32 pixels and
    // the white around them.
    const QRect icon(2 * (text.Left + 1), 2 * text.Top, 64, 64);
    THTMLPicture picture;
    picture.LoadFromFile(QStringLiteral(HTMLPOPUP_SOURCE_DIR "/demo/info.ico"));
    QSet<quint32> naturalColours;
    const Bitmap* natural = picture.DecodedBitmap();
    ASSERT_NE(natural, nullptr);
    for (quint32 pixel : natural->Pixels) naturalColours.insert(pixel);
    EXPECT_GT(DistinctColours(bold.copy(icon)), naturalColours.size() + 1);
}

}  // namespace
}  // namespace htmlpopup
