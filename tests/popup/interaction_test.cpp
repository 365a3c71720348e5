// What a person does with a shown Popup: the time-out hides it, paused while the
// mouse is over it; links report their targets when hovered and activated, by
// mouse and by keyboard (Tab, Shift+Tab, Enter, Space), Escape hides it; shown
// and hidden announce the changes; a slot may delete the popup while it handles a
// link.
#include <QPointer>
#include <QSignalSpy>
#include <memory>

#include "PopupClassTestSupport.h"

namespace htmlpopup {
namespace {

using PopupInteractionTest = PopupClassTest;

// Two links with plain text between them, so a mouse moving along the line leaves the first before
// it reaches the second. The bare & in the first target has to come back exactly as written.
const QString kTwoLinks =
    "<a href=\"https://example.com/first?a=1&b=2\">First</a> and "
    "<a href=\"mailto:someone@example.com\">second</a>";

// A point on anchor `index` (from 1): found along the first line as the mouse
// finds it.
QPoint PointOnAnchor(Popup& popup, int index) {
    // The search sends real mouse moves, so it has side effects: linkHovered is emitted for links
    // crossed on the way, and the window is left hovering over the link found. A test either
    // creates its spy before this call to count those signals or after it to leave them out.
    PopupWindow& window = WindowOf(popup);
    const int y = window.TextRect().Top + 7;
    // The first x that hits is the link's left edge; the point returned is 2 pixels further in, so
    // a click there does not depend on the exact border. If anchor 1 begins at x 12, the result is
    // x 14, although the last move sent was at 12.
    for (int x = 0; x < window.width(); ++x) {
        SendMouse(window, QEvent::MouseMove, x, y);
        if (window.HoverAnchor() == index) return QPoint(x + 2, y);
    }
    // No position matched. Callers compare with this value before they click, since a click at
    // (-1, -1) would make later checks fail for the wrong reason.
    return QPoint(-1, -1);
}

TEST_F(PopupInteractionTest, TheTimeoutHidesAndShownAndHiddenAnnounceIt) {
    Popup popup;
    popup.setText("Soon gone");
    popup.setTimeout(100);
    QSignalSpy shown(&popup, &Popup::shown);
    QSignalSpy hidden(&popup, &Popup::hidden);
    popup.showAt(QPoint(100, 100));
    popup.showAt(QPoint(120, 100));  // moved, not shown again
    EXPECT_EQ(shown.size(), 1);
    // wait returns as soon as the signal arrives; 2000 ms is only the upper bound for a slow
    // machine, against a time-out of 100 ms.
    ASSERT_TRUE(hidden.wait(2000));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(hidden.size(), 1);
    popup.hide();
    EXPECT_EQ(hidden.size(), 1) << "hiding a hidden popup";
}

TEST_F(PopupInteractionTest, TheTimeoutPausesWhileTheMouseIsOver) {
    Popup popup;
    popup.setText("Read me");
    popup.setTimeout(150);
    QSignalSpy hidden(&popup, &Popup::hidden);
    popup.showAt(QPoint(100, 100));
    // Sent straight after showing, well inside the 150 ms, so the countdown is stopped before it
    // can run out.
    SendEnter(popup);
    // Three time-outs pass with the mouse over it.
    EXPECT_FALSE(hidden.wait(450));
    EXPECT_TRUE(popup.isVisible());
    SendLeave(popup);
    // Once the mouse has left, the countdown must run again without another show.
    ASSERT_TRUE(hidden.wait(2000));
}

TEST_F(PopupInteractionTest, WithoutTimeoutItStays) {
    Popup popup;
    popup.setText("Stays");
    popup.setTimeout(100);
    // Zero switches the time-out off and has to replace the 100 set just before. The wait below
    // lasts four times that, so a leftover countdown would show.
    popup.setTimeout(0);
    QSignalSpy hidden(&popup, &Popup::hidden);
    popup.showAt(QPoint(100, 100));
    EXPECT_FALSE(hidden.wait(400));
}

TEST_F(PopupInteractionTest, HoveringAndClickingReportTheExactTargets) {
    Popup popup;
    popup.setText(kTwoLinks);
    popup.showAt(QPoint(100, 100));
    // Both spies must exist before PointOnAnchor runs, because its sweep from x 0 to the second
    // link produces the three hover signals checked below.
    QSignalSpy hovered(&popup, &Popup::linkHovered);
    QSignalSpy activated(&popup, &Popup::linkActivated);
    const QPoint second = PointOnAnchor(popup, 2);
    ASSERT_NE(second, QPoint(-1, -1));
    // Onto the first link, off it between the two, onto the second.
    ASSERT_EQ(hovered.size(), 3);
    EXPECT_EQ(hovered.at(0).at(0).toString(), "https://example.com/first?a=1&b=2");
    // Leaving a link is reported as an empty target, which is how a slot knows to clear what it
    // displayed.
    EXPECT_EQ(hovered.at(1).at(0).toString(), QString());
    EXPECT_EQ(hovered.at(2).at(0).toString(), "mailto:someone@example.com");

    SendMouse(WindowOf(popup), QEvent::MouseButtonPress, second.x(), second.y());
    SendMouse(WindowOf(popup), QEvent::MouseButtonRelease, second.x(), second.y());
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.at(0).at(0).toString(), "mailto:someone@example.com");

    // (1, 1) lies on no link, so leaving the second one adds a fourth signal, again with an empty
    // target.
    SendMouse(WindowOf(popup), QEvent::MouseMove, 1, 1);
    ASSERT_EQ(hovered.size(), 4);
    EXPECT_EQ(hovered.at(3).at(0).toString(), QString());
}

// Text in any language, and targets with any characters, come back as they were
// given: the plain text, the hovered and the activated target.
TEST_F(PopupInteractionTest, UnicodeTextsAndTargetsArriveExactly) {
    Popup popup;
    const QString target = QString::fromUtf8("https://example.com/straße/日本");
    popup.setText(QString::fromUtf8("<a href=\"") + target +
                  QString::fromUtf8("\">日本語</a> — Grüße, Привет, €5 &#x1F600;"));
    popup.showAt(QPoint(100, 100));
    QSignalSpy hovered(&popup, &Popup::linkHovered);
    QSignalSpy activated(&popup, &Popup::linkActivated);
    const QPoint link = PointOnAnchor(popup, 1);
    ASSERT_NE(link, QPoint(-1, -1));
    // The sweep stops at the only link, so the first signal recorded is the one that carries its
    // target.
    ASSERT_GE(hovered.size(), 1);
    EXPECT_EQ(hovered.at(0).at(0).toString(), target);
    SendMouse(WindowOf(popup), QEvent::MouseButtonPress, link.x(), link.y());
    SendMouse(WindowOf(popup), QEvent::MouseButtonRelease, link.x(), link.y());
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.at(0).at(0).toString(), target);
    // The character reference comes out as the character itself. U+1F600 is beyond 16 bits, so the
    // QString holds it as the pair D83D DE00, and both halves have to survive.
    EXPECT_EQ(WindowOf(popup).PlainText(), QString::fromUtf8("日本語 — Grüße, Привет, €5 😀"));
}

TEST_F(PopupInteractionTest, TabAndShiftTabMoveTheFocusFrameAndEnterOrSpaceActivate) {
    Popup popup;
    popup.setText(kTwoLinks + " and <a href=\"third\">third</a>");
    popup.showAt(QPoint(100, 100));
    PopupWindow& window = WindowOf(popup);
    QSignalSpy activated(&popup, &Popup::linkActivated);
    // Taken before any key is sent, as the picture without a frame for the comparison after the
    // steps.
    const QImage unframed = Grab(popup);

    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        int focus;
    };
    // FocusAnchor counts from 0, unlike HoverAnchor, which counts from 1. With three links Tab
    // goes 0, 1, 2 and wraps to 0; from there Shift+Tab, which Qt delivers as Key_Backtab, wraps
    // to 2 and then goes to 1.
    const Step steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, 0},        {Qt::Key_Tab, Qt::NoModifier, 1},
        {Qt::Key_Tab, Qt::NoModifier, 2},        {Qt::Key_Tab, Qt::NoModifier, 0},
        {Qt::Key_Backtab, Qt::ShiftModifier, 2}, {Qt::Key_Backtab, Qt::ShiftModifier, 1},
    };
    for (const Step& step : steps) {
        SendKey(popup, step.key, step.modifiers);
        EXPECT_EQ(window.FocusAnchor(), step.focus);
    }
    EXPECT_NE(Grab(popup), unframed) << "the focus frame is drawn";

    // The steps end on link 1, so Return activates the second link. Backtab moves to 0 for Space,
    // and another wraps to 2 for Enter, the keypad's key. Activating must leave the frame where it
    // is, or the later targets would differ.
    SendKey(popup, Qt::Key_Return);
    SendKey(popup, Qt::Key_Backtab, Qt::ShiftModifier);
    SendKey(popup, Qt::Key_Space);
    SendKey(popup, Qt::Key_Backtab, Qt::ShiftModifier);
    SendKey(popup, Qt::Key_Enter);
    ASSERT_EQ(activated.size(), 3);
    EXPECT_EQ(activated.at(0).at(0).toString(), "mailto:someone@example.com");
    EXPECT_EQ(activated.at(1).at(0).toString(), "https://example.com/first?a=1&b=2");
    EXPECT_EQ(activated.at(2).at(0).toString(), "third");
}

TEST_F(PopupInteractionTest, WithoutLinksKeysActivateNothingAndEscapeHides) {
    Popup popup;
    popup.setText("No links here");
    popup.showAt(QPoint(100, 100));
    QSignalSpy activated(&popup, &Popup::linkActivated);
    QSignalSpy hidden(&popup, &Popup::hidden);
    SendKey(popup, Qt::Key_Tab);
    SendKey(popup, Qt::Key_Return);
    EXPECT_EQ(WindowOf(popup).FocusAnchor(), -1);
    EXPECT_EQ(activated.size(), 0);
    SendKey(popup, Qt::Key_Escape);
    EXPECT_EQ(hidden.size(), 1);
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(PopupInteractionTest, FocusLinksFramesTheFirstLink) {
    Popup popup;
    popup.setText(kTwoLinks);
    popup.focusLinks();  // hidden: nothing to focus
    EXPECT_EQ(WindowOf(popup).FocusAnchor(), -1);
    popup.showAt(QPoint(100, 100));
    popup.focusLinks();
    EXPECT_EQ(WindowOf(popup).FocusAnchor(), 0);
    // The window system grants the focus in its own time, so this is waited for, while the frame
    // is there at once.
    EXPECT_TRUE(WaitUntil([&] { return QGuiApplication::focusWindow() == popup.windowHandle(); }));
    popup.hide();
    popup.showAt(QPoint(100, 100));
    EXPECT_EQ(WindowOf(popup).FocusAnchor(), -1) << "a new show starts without the frame";
}

TEST_F(PopupInteractionTest, ASlotMayDeleteThePopupWhileItHandlesALink) {
    enum class Way { Click, Enter, Escape };
    for (Way way : {Way::Click, Way::Enter, Way::Escape}) {
        SCOPED_TRACE(static_cast<int>(way));
        // A plain pointer, because the connected slot deletes the popup; an owner here would
        // delete it twice.
        auto* popup = new Popup;
        popup->setText(kTwoLinks);
        popup->showAt(QPoint(100, 100));
        QPointer<Popup> alive(popup);
        // The window is watched separately from the popup because it has to outlive it for a
        // while.
        QPointer<QWidget> window = &WindowOf(*popup);
        // Click and Enter end in this slot, Escape in the one for hidden. The popup is also the
        // context object of both connections, so they go when it does.
        QObject::connect(popup, &Popup::linkActivated, popup, [popup] { delete popup; });
        QObject::connect(popup, &Popup::hidden, popup, [popup] { delete popup; });
        if (way == Way::Click) {
            const QPoint point = PointOnAnchor(*popup, 1);
            SendMouse(*window, QEvent::MouseButtonPress, point.x(), point.y());
            SendMouse(*window, QEvent::MouseButtonRelease, point.x(), point.y());
        } else if (way == Way::Enter) {
            // Return needs a link with the frame, so Tab puts it on the first one.
            SendKey(*popup, Qt::Key_Tab);
            SendKey(*popup, Qt::Key_Return);
        } else {
            SendKey(*popup, Qt::Key_Escape);
        }
        // The popup is gone as soon as the event returns, but its window was still running the
        // handler that led to the delete. It must therefore be hidden yet alive here, and is
        // destroyed only once events are processed again.
        EXPECT_TRUE(alive.isNull());
        ASSERT_FALSE(window.isNull()) << "still handling its event";
        EXPECT_FALSE(window->isVisible());
        ASSERT_TRUE(WaitUntil([&] { return window.isNull(); }));
    }
}

// As a label's: a link is activated by a release over the link it was pressed
// on, and the keyboard's frame tells of the link it moves to.
TEST_F(PopupInteractionTest, ALinkIsActivatedOnReleaseOverItAndTheKeyboardTellsOfItsLink) {
    Popup popup;
    popup.setText(kTwoLinks);
    popup.showAt(QPoint(100, 100));
    PopupWindow& window = WindowOf(popup);
    const QPoint first = PointOnAnchor(popup, 1);
    const QPoint second = PointOnAnchor(popup, 2);
    ASSERT_NE(first, QPoint(-1, -1));
    ASSERT_NE(second, QPoint(-1, -1));
    QSignalSpy activated(&popup, &Popup::linkActivated);
    struct Click {
        QPoint press;
        QPoint release;
        bool activates;
    };
    const Click clicks[] = {
        {first, first, true},
        {first, second, false},        // pressed on one link, released on another
        {first, QPoint(1, 1), false},  // dragged off the link
        {QPoint(1, 1), first, false},  // pressed beside the link
        {second, second, true},
    };
    int expected = 0;
    for (const Click& click : clicks) {
        // No move is sent between press and release, so the result has to follow from the
        // positions these two events carry, not from where the mouse last hovered.
        SendMouse(window, QEvent::MouseButtonPress, click.press.x(), click.press.y());
        EXPECT_EQ(activated.size(), expected) << "nothing on the press";
        SendMouse(window, QEvent::MouseButtonRelease, click.release.x(), click.release.y());
        if (click.activates) ++expected;
        // Checked after each row, so a missing or extra activation fails at the row that caused
        // it. The five rows end at 2.
        ASSERT_EQ(activated.size(), expected);
    }
    EXPECT_EQ(activated.at(0).at(0).toString(), "https://example.com/first?a=1&b=2");
    EXPECT_EQ(activated.at(1).at(0).toString(), "mailto:someone@example.com");

    // Takes the mouse off the links before the spy exists, so that only the keyboard's signals are
    // counted.
    SendMouse(window, QEvent::MouseMove, 1, 1);
    QSignalSpy hovered(&popup, &Popup::linkHovered);
    SendKey(popup, Qt::Key_Tab);
    SendKey(popup, Qt::Key_Tab);
    popup.hide();
    // One signal for each Tab and one empty target for the hide. Moving the frame straight from
    // link to link reports no empty target in between, unlike the mouse crossing the text between
    // them.
    ASSERT_EQ(hovered.size(), 3);
    EXPECT_EQ(hovered.at(0).at(0).toString(), "https://example.com/first?a=1&b=2");
    EXPECT_EQ(hovered.at(1).at(0).toString(), "mailto:someone@example.com");
    EXPECT_EQ(hovered.at(2).at(0).toString(), QString()) << "the frame is gone with the popup";
}

}  // namespace
}  // namespace htmlpopup
