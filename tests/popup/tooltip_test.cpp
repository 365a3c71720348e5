// A rich tool tip on a widget: shown near the mouse when Qt asks the widget for
// its tool tip, and near the widget when Tab gives the widget the focus; kept
// while the mouse goes from the widget onto it; hidden when the mouse has left
// both, on Escape (the focus stays), on a click into the widget and when the
// widget hides; one at a time; gone with its widget.
#include "ToolTip.h"

#include <QEnterEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>

#include "PopupClassTestSupport.h"

namespace htmlpopup {
namespace {

class ToolTipTest : public PopupClassTest {
protected:
    void SetUp() override {
        PopupClassTest::SetUp();
        window = std::make_unique<QWidget>();
        window->setGeometry(100, 100, 400, 200);
        button = new QPushButton("Save", window.get());
        button->setGeometry(20, 20, 100, 30);
        other = new QPushButton("Other", window.get());
        other->setGeometry(200, 20, 100, 30);
        window->show();
        tip = new ToolTip(button);
        tip->setText("Saves the file. <a href=\"help:save\">More</a>");
    }

    // What Qt sends once the mouse has rested on `widget` at `local`.
    static void RestMouseOn(QWidget* widget, QPoint local) {
        QHelpEvent help(QEvent::ToolTip, local, widget->mapToGlobal(local));
        QCoreApplication::sendEvent(widget, &help);
    }
    // The mouse entering (at the corner) or leaving a widget or window.
    static void Send(QObject* target, QEvent::Type type) {
        if (type == QEvent::Enter) {
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QCoreApplication::sendEvent(target, &enter);
        } else {
            QEvent event(type);
            QCoreApplication::sendEvent(target, &event);
        }
    }

    std::unique_ptr<QWidget> window;
    QPushButton* button = nullptr;
    QPushButton* other = nullptr;
    ToolTip* tip = nullptr;
};

// Longer than the tool tip's grace when the mouse has left the widget.
constexpr int kLongerThanTheGrace = 700;

TEST_F(ToolTipTest, ShowsNearTheMouseAndStaysWhileTheMouseGoesOntoItsLink) {
    Send(button, QEvent::Enter);
    RestMouseOn(button, QPoint(30, 10));
    const Popup& popup = *tip->popup();
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.geometry().topLeft(), button->mapToGlobal(QPoint(30, 10)) + QPoint(2, 16));

    // Off the button and onto the tool tip, where its link is clicked.
    Send(button, QEvent::Leave);
    Send(popup.windowHandle(), QEvent::Enter);
    EXPECT_FALSE(WaitUntil([&] { return !popup.isVisible(); }, kLongerThanTheGrace))
        << "kept while the mouse is on it";
    PopupWindow& window = WindowOf(popup);
    const int y = window.TextRect().Top + 7;
    int x = 0;
    for (; x < window.width() && window.HoverAnchor() != 1; ++x)
        SendMouse(window, QEvent::MouseMove, x, y);
    ASSERT_EQ(window.HoverAnchor(), 1);
    QSignalSpy activated(tip, &ToolTip::linkActivated);
    SendMouse(window, QEvent::MouseButtonPress, x + 1, y);
    SendMouse(window, QEvent::MouseButtonRelease, x + 1, y);
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.at(0).at(0).toString(), "help:save");

    // Off both: it hides soon.
    Send(popup.windowHandle(), QEvent::Leave);
    EXPECT_TRUE(WaitUntil([&] { return !popup.isVisible(); }));
}

TEST_F(ToolTipTest, HidesWhenTheMouseLeavesTheWidgetForGood) {
    Send(button, QEvent::Enter);
    RestMouseOn(button, QPoint(30, 10));
    ASSERT_TRUE(tip->popup()->isVisible());
    Send(button, QEvent::Leave);
    EXPECT_TRUE(WaitUntil([&] { return !tip->popup()->isVisible(); }));

    // Leaving and coming back within the grace keeps it.
    RestMouseOn(button, QPoint(30, 10));
    Send(button, QEvent::Leave);
    Send(button, QEvent::Enter);
    EXPECT_FALSE(WaitUntil([&] { return !tip->popup()->isVisible(); }, kLongerThanTheGrace));
}

TEST_F(ToolTipTest, HidesOnAClickIntoTheWidgetOnEscapeAndWhenTheWidgetHides) {
    const auto shown = [&] {
        RestMouseOn(button, QPoint(30, 10));
        return tip->popup()->isVisible();
    };
    ASSERT_TRUE(shown());
    SendMouse(*button, QEvent::MouseButtonPress, 30, 10);
    EXPECT_FALSE(tip->popup()->isVisible()) << "a click into the widget";

    ASSERT_TRUE(shown());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &escape);
    EXPECT_FALSE(tip->popup()->isVisible()) << "Escape";
    EXPECT_TRUE(escape.isAccepted());

    ASSERT_TRUE(shown());
    button->hide();
    EXPECT_FALSE(tip->popup()->isVisible()) << "the widget hid";
}

// (That showing it and Escape leave the focus where it is, the end-to-end test
// sees on a real display: the offscreen platform activates every window shown.)
TEST_F(ToolTipTest, TabShowsItNearTheWidgetAndEscapeOrTheFocusLeavingHidesIt) {
    window->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return window->isActiveWindow(); }));
    other->setFocus(Qt::OtherFocusReason);
    button->setFocus(Qt::TabFocusReason);
    const Popup& popup = *tip->popup();
    ASSERT_TRUE(popup.isVisible());
    const QRect area(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_EQ(popup.geometry().topLeft(), area.bottomLeft() + QPoint(0, 1));
    // The mouse leaving does not hide what the keyboard asked for.
    Send(button, QEvent::Leave);
    EXPECT_FALSE(WaitUntil([&] { return !popup.isVisible(); }, kLongerThanTheGrace));

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &escape);
    EXPECT_FALSE(popup.isVisible());

    // The focus leaving hides it too.
    window->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return window->isActiveWindow(); }));
    other->setFocus(Qt::OtherFocusReason);
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(popup.isVisible());
    other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(ToolTipTest, OneIsShownAtATimeAndEachGoesWithItsWidget) {
    auto* second = new ToolTip(other);
    second->setText("Another <b>tip</b>");
    RestMouseOn(button, QPoint(30, 10));
    ASSERT_TRUE(tip->popup()->isVisible());
    RestMouseOn(other, QPoint(30, 10));
    EXPECT_TRUE(second->popup()->isVisible());
    EXPECT_FALSE(tip->popup()->isVisible());

    const QPointer<ToolTip> gone(second);
    delete other;
    EXPECT_TRUE(gone.isNull());
    // Without text there is no tool tip.
    tip->setText(QString());
    RestMouseOn(button, QPoint(30, 10));
    EXPECT_FALSE(tip->popup()->isVisible());
}

}  // namespace
}  // namespace htmlpopup
