// What a screen reader finds: the popup's window is a notification named with the
// popup's text without its tags, renamed when the text changes; the classic popup
// window is left as Qt presents any widget.
#include <QAccessible>

#include "HTMLPopupWindow.h"
#include "PopupClassTestSupport.h"

namespace htmlpopup {
namespace {

using PopupAccessibilityTest = PopupClassTest;

TEST_F(PopupAccessibilityTest, TheWindowIsANotificationNamedWithThePlainText) {
    Popup popup;
    popup.setText("Saved <b>draft</b>. <a href=\"undo\">Undo</a>");
    popup.showAt(QPoint(100, 100));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&WindowOf(popup));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Notification);
    EXPECT_EQ(window->text(QAccessible::Name), "Saved draft. Undo");

    popup.setText("First line<br>Second line");
    EXPECT_EQ(window->text(QAccessible::Name), "First line\nSecond line");
}

TEST_F(PopupAccessibilityTest, TheClassicWindowIsNotChanged) {
    Popup beside;  // Popup's factory is in place
    THTMLPopupWindow classic(nullptr);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&classic);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->role(), QAccessible::Notification);
}

}  // namespace
}  // namespace htmlpopup
