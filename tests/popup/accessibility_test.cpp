// What a screen reader finds: the popup's window is a notification named with the
// popup's text without its tags, renamed when the text changes, with one child
// per link (its text, what it opens, its place on the screen, its focus, a press
// action that activates it); the classic popup window has the same tree.
#include <QAccessible>
#include <QSignalSpy>
#include <memory>

#include "HTMLPopupWindow.h"
#include "PopupClassTestSupport.h"

namespace htmlpopup {
namespace {

using PopupAccessibilityTest = PopupClassTest;

// The popup must have been shown first, because WindowOf follows its window handle without a null
// check. The interface comes from Qt's own cache, so callers hold the pointer without deleting it.
QAccessibleInterface* AccessibleWindow(const Popup& popup) {
    return QAccessible::queryAccessibleInterface(&WindowOf(popup));
}

TEST_F(PopupAccessibilityTest, TheWindowIsANotificationNamedWithThePlainText) {
    Popup popup;
    popup.setText("Saved <b>draft</b>. <a href=\"undo\">Undo</a>");
    popup.showAt(QPoint(100, 100));
    QAccessibleInterface* window = AccessibleWindow(popup);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Notification);
    EXPECT_EQ(window->text(QAccessible::Name), "Saved draft. Undo");

    // The interface fetched before the change is asked again, so the name has to be worked out
    // from the current text and not kept from the first query. The <br> reads as a line end.
    popup.setText("First line<br>Second line");
    EXPECT_EQ(window->text(QAccessible::Name), "First line\nSecond line");
}

TEST_F(PopupAccessibilityTest, EveryLinkIsAChildWithItsTextPlaceAndPressAction) {
    struct Expected {
        QString name;
        QString target;
        // What tells the links' targets apart: empty for a bare word such as "undo", host and path
        // for a web address, without its scheme and query.
        QString description;
    };
    const Expected links[] = {{"Undo", "undo", ""},
                              {"read why", "https://example.com/why?a=1&b=2", "example.com/why"}};
    Popup popup;
    // The second link's target goes in with its "&" unescaped and has to come back unchanged, and
    // its text is split by <i>, so "read" and " why" must join into one name.
    popup.setText("Saved. <a href=\"undo\">Undo</a> or <a href=\"" + links[1].target +
                  "\"><i>read</i> why</a>.");
    popup.showAt(QPoint(100, 100));
    QAccessibleInterface* window = AccessibleWindow(popup);
    ASSERT_EQ(window->childCount(), 2);
    QSignalSpy activated(&popup, &Popup::linkActivated);
    // Starts at the popup's left edge, so for the first link the order check asks only that it
    // doesn't begin outside the window. After that each link must start at or beyond the right
    // edge of the one before.
    int previousRight = popup.geometry().left();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* link = window->child(i);
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->isValid());
        EXPECT_EQ(link->role(), QAccessible::Link);
        EXPECT_EQ(link->text(QAccessible::Name), links[i].name);
        EXPECT_EQ(link->text(QAccessible::Description), links[i].description);
        EXPECT_EQ(link->text(QAccessible::Help), links[i].target);
        EXPECT_EQ(link->parent(), window);
        EXPECT_EQ(window->indexOfChild(link), i);
        EXPECT_EQ(window->child(i), link) << "the same interface every time";

        // Its rectangle is where the mouse finds that link, left to right.
        const QRect rect = link->rect();
        EXPECT_TRUE(popup.geometry().contains(rect)) << rect.x() << "," << rect.y();
        EXPECT_GE(rect.left(), previousRight);
        previousRight = rect.right();
        EXPECT_EQ(window->childAt(rect.center().x(), rect.center().y()), link);
        PopupWindow& popupWindow = WindowOf(popup);
        // The accessible rectangle is in screen coordinates, while the mouse event wants the
        // window's own.
        const QPoint center = popupWindow.mapFromGlobal(rect.center());
        SendMouse(popupWindow, QEvent::MouseMove, center.x(), center.y());
        // HoverAnchor counts links from 1 and the children count from 0, so child 0 is expected as
        // anchor 1.
        EXPECT_EQ(popupWindow.HoverAnchor(), i + 1);

        ASSERT_NE(link->actionInterface(), nullptr);
        EXPECT_EQ(link->actionInterface()->actionNames(),
                  QStringList{QAccessibleActionInterface::pressAction()});
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The spy keeps collecting through the loop: one signal after the first press, two after
        // the second, so a press that fired twice or not at all shows here. It is an ASSERT
        // because last() needs a non-empty list.
        ASSERT_EQ(activated.size(), i + 1);
        EXPECT_EQ(activated.last().at(0).toString(), links[i].target);
    }
    // Two pixels in from the corner is still inside the window but on no link, where childAt gives
    // null and not the nearest link.
    const QPoint outside = popup.geometry().topLeft() + QPoint(2, 2);
    EXPECT_EQ(window->childAt(outside.x(), outside.y()), nullptr);
}

TEST_F(PopupAccessibilityTest, ALinkOverTwoLinesReadsAsOneAndCoversBoth) {
    Popup popup;
    popup.setText("<a href=\"x\">One</a>");
    popup.showAt(QPoint(100, 100));
    // Measured while the link fits on one line, before the width limit below, to serve as the
    // yardstick for the wrapped one.
    const int lineHeight = AccessibleWindow(popup)->child(0)->rect().height();

    popup.setMaximumWidth(120);
    popup.setText("Read this: <a href=\"long\">a link that needs more than one line</a>");
    QAccessibleInterface* link = AccessibleWindow(popup)->child(0);
    EXPECT_EQ(link->text(QAccessible::Name), "a link that needs more than one line");
    // Two lines' height less 2 pixels of tolerance: with a line height of 15 the rectangle must be
    // at least 28 high. A rectangle around the first line alone would fail.
    EXPECT_GE(link->rect().height(), 2 * lineHeight - 2);
    EXPECT_TRUE(popup.geometry().contains(link->rect()));
}

TEST_F(PopupAccessibilityTest, TheLinksFollowTheTextAndTheKeyboardFocus) {
    Popup popup;
    popup.setText("<a href=\"1\">one</a> <a href=\"2\">two</a>");
    popup.showAt(QPoint(100, 100));
    QAccessibleInterface* window = AccessibleWindow(popup);
    QAccessibleInterface* second = window->child(1);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->state().focused);
    EXPECT_TRUE(second->state().focusable);

    // focusLinks starts at the first link, and Tab then moves on to the second. Both states are
    // read through interfaces, so the focus must leave one as it reaches the other.
    popup.focusLinks();
    EXPECT_TRUE(window->child(0)->state().focused);
    SendKey(popup, Qt::Key_Tab);
    EXPECT_FALSE(window->child(0)->state().focused);
    EXPECT_TRUE(second->state().focused);

    // One link less: the second one's interface is no longer valid.
    popup.setText("<a href=\"3\">three</a>");
    EXPECT_EQ(window->childCount(), 1);
    EXPECT_EQ(window->child(1), nullptr);
    // The pointer taken before the text changed is still called here, so the interface object has
    // to outlive its link and report itself invalid. An index past the end gives null instead.
    EXPECT_FALSE(second->isValid());
    EXPECT_EQ(window->child(0)->text(QAccessible::Name), "three");
}

TEST_F(PopupAccessibilityTest, TheLinksGoWithThePopup) {
    // Held by pointer so that the popup can be destroyed in the middle of the test.
    auto popup = std::make_unique<Popup>();
    popup->setText("<a href=\"1\">one</a>");
    popup->showAt(QPoint(100, 100));
    // The id is kept, not the interface pointer, which may dangle once the popup is gone. An id
    // can still be looked up then, and gives null if its interface was removed.
    const QAccessible::Id link = QAccessible::uniqueId(AccessibleWindow(*popup)->child(0));
    // Without this check the last expectation would also pass if the link had never been
    // registered.
    ASSERT_NE(QAccessible::accessibleInterface(link), nullptr);
    popup.reset();
    EXPECT_EQ(QAccessible::accessibleInterface(link), nullptr);
}

TEST_F(PopupAccessibilityTest, TheClassicWindowHasTheSameTree) {
    Popup beside;  // Popup's factory is in place too
    THTMLPopupWindow classic(nullptr);
    classic.SetText("Saved. <a href=\"undo\">Undo</a>");
    // This window is never shown, so it gets its size by hand and is queried directly, not through
    // AccessibleWindow.
    classic.SetWidth(200);
    classic.SetHeight(60);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&classic);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Notification);
    EXPECT_EQ(window->text(QAccessible::Name), "Saved. Undo");
    ASSERT_NE(window->textInterface(), nullptr);
    // The end offset lies well past the 11 characters of the text, so the range must be cut to
    // what is there.
    EXPECT_EQ(window->textInterface()->text(0, 100), "Saved. Undo");
    ASSERT_EQ(window->childCount(), 1);
    QAccessibleInterface* link = window->child(0);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), "Undo");
    std::string clicked;
    // The classic window reports through a callback where Popup emits a signal. The target is
    // checked right after doAction, so the press has to be handled before that call returns.
    classic.SetOnAnchorClick([&](TComponent*, const std::string& target) { clicked = target; });
    ASSERT_NE(link->actionInterface(), nullptr);
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked, "undo");
}

}  // namespace
}  // namespace htmlpopup
