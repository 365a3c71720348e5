// A popup stays within its screen whatever its text asks for: sizes at the ends
// of int are clamped (no overflow), a text taller than the screen is cut at its
// bottom, and the mouse over a huge text asks only the kept layout.
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>

#include "PopupClassTestSupport.h"
#include "RenderMarkup.h"

namespace htmlpopup {
namespace {

using PopupLimitsTest = PopupClassTest;

TEST_F(PopupLimitsTest, TheWindowIsNeverLargerThanTheScreen) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pixel = folder.filePath("1x1.png");
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(Qt::red);
    ASSERT_TRUE(one.save(pixel));
    QString lines;
    // Each line is a link of its own, so the anchors grow in number along with the height.
    for (int i = 0; i < 100000; ++i) lines += QString("<a href=\"%1\">link %1</a><br>").arg(i);

    struct Case {
        const char* name;
        QString text;
        int maximumWidth;
    };
    // 2147483647 is the largest int, so adding even the width of the letter that follows would
    // overflow. The rows with maximum width 0 run unwrapped, those with 400 wrapped.
    const Case cases[] = {
        {"a tab to the end of int", "a<IN x=\"2147483647\">b", 0},
        {"a tab to the end of int, wrapped", "a<IN x=\"2147483647\">b", 400},
        {"an image as high as int",
         "<IMG src=\"FILE://" + pixel + "\" width=\"1\" height=\"2147483647\">x", 400},
        {"an image as wide as int",
         "<IMG src=\"FILE://" + pixel + "\" width=\"2147483647\" height=\"1\">x", 0},
        {"100,000 lines", lines, 400},
    };
    const QRect available = left->availableGeometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Popup popup;
        popup.setMaximumWidth(c.maximumWidth);
        popup.setText(c.text);
        const QSize hint = popup.sizeHint();
        // A size that overflowed would typically turn negative, so the hint has to stay positive
        // even where it is clamped.
        EXPECT_GT(hint.width(), 0);
        EXPECT_GT(hint.height(), 0);
        popup.showAt(QPoint(10, 10));
        // Checks place and size together: a popup of acceptable size still fails if it reaches
        // past an edge. For the toast below only the size is compared.
        EXPECT_TRUE(available.contains(popup.geometry()))
            << popup.geometry().width() << "x" << popup.geometry().height();
        popup.hide();
        popup.showToast();
        EXPECT_LE(popup.geometry().height(), available.height());
        EXPECT_LE(popup.geometry().width(), available.width());
    }
}

TEST_F(PopupLimitsTest, TheMouseOverAHugeTextAsksTheKeptLayout) {
    QString lines;
    for (int i = 0; i < 100000; ++i) lines += QString("<a href=\"%1\">link %1</a><br>").arg(i);
    Popup popup;
    popup.setText(lines);
    popup.showAt(QPoint(0, 0));
    // Painting first makes sure that the layout exists before the counter is read, so any layout
    // counted afterwards is due to the mouse.
    Grab(popup);
    PopupWindow& window = WindowOf(popup);
    const std::uint64_t before = RenderMarkupCalls();
    for (int y : {10, 30, 50}) SendMouse(window, QEvent::MouseMove, 20, y);
    EXPECT_EQ(RenderMarkupCalls() - before, 0u);
    // Shows that the moves did reach a link; otherwise a count of zero would prove nothing.
    EXPECT_NE(window.HoverAnchor(), -1);
}

TEST_F(PopupLimitsTest, ATrailingSpaceOrImageWidensTheHintByWhatItTakesOnly) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString square = folder.filePath("square.png");
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(square));
    const auto hintOf = [](const QString& text) {
        Popup popup;
        popup.setText(text);
        return popup.sizeHint();
    };
    // Measured in the popup's own font, since the width of a space differs between fonts.
    const int space = QFontMetrics(Popup().font()).horizontalAdvance(QLatin1Char(' '));
    const QString picture = "<img src=\"FILE://" + square + "\">";
    struct Case {
        QString text;
        QString trailing;
        int widerBy;  // at most
    };
    // horizontalAdvance gives whole pixels, so the rows with a space allow 1 more for rounding.
    // With a space of 4 pixels, a space and the picture may add at most 4 + 16 + 1 = 21. A
    // trailing line break may add no width.
    const Case cases[] = {
        {"Hello world", " ", space + 1}, {"Hello <b>world</b>", " ", space + 1},
        {"Hello world", picture, 16},    {"Hello world", " " + picture, space + 16 + 1},
        {"Hello world", "<br>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.text + c.trailing).toStdString());
        const QSize without = hintOf(c.text);
        const QSize with = hintOf(c.text + c.trailing);
        // The trailing part may add less than its limit, even nothing, but must not make the hint
        // narrower.
        EXPECT_GE(with.width(), without.width());
        EXPECT_LE(with.width(), without.width() + c.widerBy);
    }
}

}  // namespace
}  // namespace htmlpopup
