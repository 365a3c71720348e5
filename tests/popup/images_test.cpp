// The images a popup shows beside those found by location, read from the pixels
// it paints at device pixel ratio 1 and 2: the program's own (QImage, QPixmap,
// QIcon) by name, whatever the name's letter case, changed or removed at the
// next paint; Qt resources with their @2x variants (":/path", "qrc:/path"); and
// theme icons ("icon:NAME") at 16 pixels or the size the tag asks for.
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include "PopupClassTestSupport.h"

namespace htmlpopup {
namespace {

using PopupImagesTest = PopupClassTest;

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);

QImage Solid(int width, int height, const QColor& color) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// What the popup's view paints at `ratio` device pixels per layout pixel, in
// device pixels.
QImage PaintedAt(Popup& popup, qreal ratio) {
    PopupView& view = WindowOf(popup).View();
    QImage image((QSizeF(view.Size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    view.Paint(painter, QRect(QPoint(0, 0), view.Size()));
    painter.end();
    return image;
}

// How many device pixels of `color` the popup paints at `ratio`.
int PixelsOf(Popup& popup, const QColor& color, qreal ratio = 1.0) {
    const QImage image = PaintedAt(popup, ratio);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == color) ++count;
    return count;
}

TEST_F(PopupImagesTest, TheProgramsImagesShowByNameAndChangeAtTheNextPaint) {
    Popup popup;
    popup.setImage("Logo", Solid(20, 10, kRed));
    popup.setText("<img src=\"logo\"> saved");
    popup.showAt(QPoint(100, 100));
    EXPECT_EQ(PixelsOf(popup, kRed), 200);
    const QSize withLogo = popup.geometry().size();

    popup.setImage("LOGO", QPixmap::fromImage(Solid(20, 10, kBlue)));
    EXPECT_EQ(PixelsOf(popup, kRed), 0);
    EXPECT_EQ(PixelsOf(popup, kBlue), 200);

    popup.removeImage("logo");
    EXPECT_EQ(PixelsOf(popup, kBlue), 0);
    EXPECT_LT(popup.geometry().width(), withLogo.width()) << "the window fits the text again";

    // A room the tag gives: the image is drawn to fill it.
    popup.setImage("logo", Solid(20, 10, kGreen));
    popup.setText("<img src=\"logo\" width=\"40\" height=\"20\">");
    EXPECT_EQ(PixelsOf(popup, kGreen), 800);
}

TEST_F(PopupImagesTest, AnIconOrAnImageWithMorePixelsIsCrispAtRatioTwo) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(Solid(16, 16, kRed)));
    icon.addPixmap(QPixmap::fromImage(Solid(32, 32, kGreen)));
    QImage sharp = Solid(40, 40, kBlue);
    sharp.setDevicePixelRatio(2);  // 20 x 20 layout pixels
    Popup popup;
    popup.setImage("icon", icon);
    popup.setImage("sharp", sharp);
    popup.setText("<img src=\"icon\"> <img src=\"sharp\">");
    popup.showAt(QPoint(100, 100));
    EXPECT_EQ(PixelsOf(popup, kRed, 1), 16 * 16);
    EXPECT_EQ(PixelsOf(popup, kGreen, 1), 0);
    EXPECT_EQ(PixelsOf(popup, kRed, 2), 0) << "the icon's larger pixmap at ratio 2";
    EXPECT_EQ(PixelsOf(popup, kGreen, 2), 32 * 32);
    EXPECT_EQ(PixelsOf(popup, kBlue, 1), 20 * 20);
    EXPECT_EQ(PixelsOf(popup, kBlue, 2), 40 * 40);
}

TEST_F(PopupImagesTest, QtResourcesShowWithTheirVariantsForRatioTwo) {
    for (const char* source : {":/icons/dot.png", "qrc:/icons/dot.png", "qrc:///ICONS/Dot.png"}) {
        SCOPED_TRACE(source);
        Popup popup;
        popup.setText(QStringLiteral("<img src=\"%1\"> dot").arg(source));
        popup.showAt(QPoint(100, 100));
        EXPECT_EQ(PixelsOf(popup, kRed, 1), 8 * 8) << "dot.png";
        EXPECT_EQ(PixelsOf(popup, kGreen, 2), 16 * 16) << "dot@2x.png at ratio 2";
    }
    Popup missing;
    missing.setText("<img src=\":/icons/none.png\">x");
    EXPECT_EQ(missing.sizeHint(), [] {
        Popup plain;
        plain.setText("x");
        return plain.sizeHint();
    }());
}

TEST_F(PopupImagesTest, ThemeIconsShowByTheirNamesAtTheSizeAsked) {
    const auto heightOf = [](const QString& text) {
        Popup popup;
        popup.setText(text);
        return popup.sizeHint().height();
    };
    const int small = heightOf("<img src=\"icon:dialog-information\">x");
    const int large = heightOf("<img src=\"icon:dialog-information\" width=\"48\" height=\"48\">x");
    EXPECT_GE(small, heightOf("x"));
    EXPECT_EQ(large - small, 48 - 16) << "the icon's room: 16 pixels unless asked";

    // Drawn: some of its pixels differ from the background around it.
    Popup popup;
    popup.setText("<img src=\"icon:dialog-information\">");
    popup.showAt(QPoint(100, 100));
    const TRect text = WindowOf(popup).TextRect();
    const QImage painted = PaintedAt(popup, 1);
    const QColor background(painted.pixel(text.Right - 1, text.Bottom - 1));
    int drawn = 0;
    for (int y = text.Top; y < text.Top + 16; ++y)
        for (int x = text.Left; x < text.Left + 18; ++x)
            if (QColor(painted.pixel(x, y)) != background) ++drawn;
    EXPECT_GT(drawn, 40) << "the icon's pixels";
}

TEST_F(PopupImagesTest, AFilesPathHoldsAnyCharacters) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QString::fromUtf8("größe – 日本.png"));
    ASSERT_TRUE(Solid(12, 6, kRed).save(path));
    Popup popup;
    popup.setText("<img src=\"FILE://" + escaped(path) + "\"> file");
    popup.showAt(QPoint(100, 100));
    EXPECT_EQ(PixelsOf(popup, kRed), 72);
}

}  // namespace
}  // namespace htmlpopup
