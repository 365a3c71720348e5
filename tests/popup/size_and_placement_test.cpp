// Popup's size and place: the size hint fits the laid-out text within the
// maximum width, a fixed size overrides it; showAt keeps the window on the screen
// that holds the point, showNear puts it below a widget or, without room, above.
#include <QPushButton>

#include "PopupClassTestSupport.h"
#include "PopupPlacement.h"

namespace htmlpopup {
namespace {

using PopupSizeTest = PopupClassTest;

const QString kLongText =
    "A text long enough to need several lines in a narrow popup, so that wrapping "
    "decides its height: <b>bold words</b>, <i>italic words</i> and "
    "<a href=\"more\">a link</a> at the end.";

// The text laid out in the window's own text rectangle fits in it.
void ExpectTextFits(Popup& popup) {
    PopupWindow& window = WindowOf(popup);
    const TRect rect = window.TextRect();
    const RenderMarkupOutputs laidOut = window.Measure(rect.Width());
    EXPECT_LT(laidOut.MaxLineWidth, rect.Width());
    EXPECT_LE(laidOut.TotalHeight, rect.Height());
}

TEST_F(PopupSizeTest, SizeHintWrapsAtTheMaximumWidth) {
    struct Case {
        QString text;
        int maximumWidth;
    };
    const Case cases[] = {{"Hi", 400},
                          {kLongText, 400},
                          {kLongText, 200},
                          {kLongText, 0},
                          {"One<br>Two<br>Three", 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + std::to_string(c.maximumWidth));
        Popup popup;
        popup.setText(c.text);
        popup.setMaximumWidth(c.maximumWidth);
        const QSize hint = popup.sizeHint();
        if (c.maximumWidth > 0) {
            EXPECT_LE(hint.width(), c.maximumWidth);
        }
        popup.showAt(QPoint(10, 10));
        EXPECT_EQ(popup.geometry().size(), hint);
        ExpectTextFits(popup);
    }
}

TEST_F(PopupSizeTest, NarrowerLimitsMakeTallerPopups) {
    Popup popup;
    popup.setText(kLongText);
    popup.setMaximumWidth(0);
    const QSize oneLine = popup.sizeHint();
    popup.setMaximumWidth(300);
    const QSize wide = popup.sizeHint();
    popup.setMaximumWidth(150);
    const QSize narrow = popup.sizeHint();
    EXPECT_GT(oneLine.width(), 300);
    EXPECT_LT(oneLine.height(), wide.height());
    EXPECT_LT(wide.height(), narrow.height());
    EXPECT_LE(narrow.width(), 150);
}

TEST_F(PopupSizeTest, ShortTextsGetNarrowPopupsAndBordersAddToTheHint) {
    Popup popup;
    popup.setText("Hi");
    const QSize hint = popup.sizeHint();
    EXPECT_LT(hint.width(), 60);
    popup.setBorderSize(4);
    EXPECT_EQ(popup.sizeHint(), hint + QSize(8, 8));
}

TEST_F(PopupSizeTest, AFixedSizeOverridesTheHintUntilCleared) {
    Popup popup;
    popup.setText(kLongText);
    popup.setFixedSize(QSize(123, 45));
    popup.showAt(QPoint(10, 10));
    EXPECT_EQ(popup.geometry().size(), QSize(123, 45));
    popup.setText("Other");
    EXPECT_EQ(popup.geometry().size(), QSize(123, 45));
    popup.setFixedSize(QSize());
    EXPECT_EQ(popup.geometry().size(), popup.sizeHint());
}

TEST(PopupPlacement, KeptInsideMovesAsLittleAsNeeded) {
    const QRect screen(0, 0, 1000, 700);
    const QSize size(200, 100);
    struct Case {
        QPoint wanted;
        QPoint placed;
    };
    const Case cases[] = {
        {{100, 100}, {100, 100}},  // inside: unchanged
        {{900, 100}, {800, 100}},  // past the right edge
        {{100, 650}, {100, 600}},  // past the bottom
        {{-50, -20}, {0, 0}},      // before the left and top edges
        {{990, 690}, {800, 600}},  // the bottom right corner
        {{800, 600}, {800, 600}},  // exactly in the corner
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeptInside(c.wanted, size, screen), c.placed)
            << c.wanted.x() << "," << c.wanted.y();
    EXPECT_EQ(KeptInside(QPoint(500, 500), QSize(1200, 800), screen), QPoint(0, 0));
}

TEST(PopupPlacement, PlacedNearGoesBelowElseAbove) {
    const QRect screen(0, 0, 1000, 700);
    const QSize size(200, 100);
    struct Case {
        QRect widget;
        bool rightToLeft;
        QPoint placed;
    };
    const Case cases[] = {
        {{100, 100, 80, 30}, false, {100, 130}},  // room below
        {{100, 600, 80, 30}, false, {100, 500}},  // no room below: above
        {{50, 600, 80, 30}, true, {0, 500}},      // right-aligned, kept on screen
        {{500, 100, 80, 30}, true, {380, 130}},   // right edges aligned
        {{950, 100, 40, 30}, false, {800, 130}},  // kept inside the right edge
        {{100, 20, 80, 640}, false, {100, 600}},  // room on neither side: more below
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlacedNear(c.widget, size, screen, c.rightToLeft), c.placed)
            << c.widget.x() << "," << c.widget.y();
}

TEST_F(PopupSizeTest, ShowAtStaysOnTheScreenHoldingThePoint) {
    Popup popup;
    popup.setFixedSize(QSize(200, 100));
    popup.showAt(QPoint(1000, 100));  // the left screen's right edge
    EXPECT_EQ(popup.geometry(), QRect(824, 100, 200, 100));
    popup.showAt(QPoint(1700, 580));  // the right screen's bottom right corner
    EXPECT_EQ(popup.geometry(), QRect(1624, 500, 200, 100));
    popup.showAt(QPoint(1030, 10));
    EXPECT_EQ(popup.geometry(), QRect(1030, 10, 200, 100));
}

TEST_F(PopupSizeTest, ShowNearPutsThePopupBelowOrAboveTheWidget) {
    QPushButton button("Anchor");
    button.setGeometry(1100, 100, 100, 30);  // on the right screen
    button.show();
    Popup popup(&button);
    popup.setFixedSize(QSize(200, 100));
    popup.showNear(&button);
    const QRect placed = popup.geometry();
    const QRect widget(button.mapToGlobal(QPoint(0, 0)), button.size());
    EXPECT_EQ(placed.topLeft(), QPoint(widget.x(), widget.y() + widget.height()));

    button.move(1100, 550);
    ASSERT_TRUE(WaitUntil([&] { return button.mapToGlobal(QPoint(0, 0)).y() >= 550; }));
    popup.showNear(&button);
    const QRect low(button.mapToGlobal(QPoint(0, 0)), button.size());
    EXPECT_EQ(popup.geometry().bottom() + 1, low.y());
    EXPECT_TRUE(right->availableGeometry().contains(popup.geometry()));
}

}  // namespace
}  // namespace htmlpopup
