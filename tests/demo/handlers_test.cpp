// The demo form's handlers, driven through its buttons and through the popups'
// anchor-click path (the window's event, as a click raises it): what each button
// does to the designed and the run-time popup, what an anchor opens, and the
// run-time popup's "close", exact and case-sensitive, destroying it from inside
// its own click.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <memory>

#include "DemoTestSupport.h"
#include "Unit1.h"

namespace htmlpopup {
namespace {

class HandlersTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureDemoApplication();
        form = std::make_unique<TForm1>(nullptr);
        form->ReadDesign(ComponentClasses());
        form->DoCreate();
        form->show();
    }

    // What a click on an anchor of that popup's window raises.
    static void ClickAnchor(const THTMLPopup& popup, const std::string& target) {
        THTMLPopupWindow* window = popup.Window();
        // Returns from this helper alone; the calling test goes on after the failure.
        ASSERT_NE(window, nullptr);
        // Works on a local copy, because a handler may destroy the popup during the call, as
        // "close" does, and the event held by the window may change with it.
        const TAnchorClickEvent event = window->OnAnchorClick();
        event(window, target);
    }

    OpenRecorder opened;
    std::unique_ptr<TForm1> form;
};

TEST_F(HandlersTest, LeftGroupShowsHidesAndRollsUpTheDesignedPopup) {
    form->Button4->click();  // hide before any show: nothing
    // The window is created by the first show, so there is none yet.
    EXPECT_EQ(form->HTMLPopup1->Window(), nullptr);
    form->Button5->click();
    form->Button5->click();
    THTMLPopupWindow* window = form->HTMLPopup1->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), QRect(200, 200, 150, 150));
    EXPECT_EQ(window->windowTitle(), "HTMLPopup1");
    form->Button4->click();
    EXPECT_FALSE(window->isVisible());

    // The click returns when the roll-up has finished, so the final position can be checked right
    // away.
    form->Button3->click();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(window->isVisible());
    // The popup ends flush with the bottom of the available area and 20 pixels from its right
    // edge, since 170 - 150 = 20. In an area of 800 x 600 at 0,0 that is 630,450.
    EXPECT_EQ(window->geometry(),
              QRect(area.x() + area.width() - 170, area.y() + area.height() - 150, 150, 150));
    EXPECT_EQ(form->HTMLPopup1->Window(), window) << "one window serves every show";
}

TEST_F(HandlersTest, DesignedPopupOpensItsAnchorAndHides) {
    form->Button5->click();
    ClickAnchor(*form->HTMLPopup1, "https://example.com/htmlpopup/tags.html");
    EXPECT_EQ(opened.Opened, std::vector<std::string>{"https://example.com/htmlpopup/tags.html"});
    // The designed popup is hidden and not destroyed, so its window can still be asked.
    EXPECT_FALSE(form->HTMLPopup1->Window()->isVisible());
    EXPECT_NE(form->HTMLPopup1, nullptr);
}

TEST_F(HandlersTest, RightGroupBuildsOneRuntimePopupAndDestroysItOnHide) {
    EXPECT_EQ(form->RuntimePopupComponent(), nullptr);
    form->Button6->click();
    THTMLPopup* popup = form->RuntimePopupComponent();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Owner(), form.get());
    EXPECT_EQ(popup->Font().Name, "Tahoma");
    EXPECT_TRUE(popup->Font().Style.Bold);
    EXPECT_EQ(
        popup->Text(),
        (TStrings{"<font color=\"clred\">This is a runtime created message ...</font><BR><BR>",
                  "Inviting you to visit :<br>",
                  "<a href=\"https://example.com/\">https://example.com/</a>",
                  "<BR><BR>Press here to <a href=\"close\">close</a>"}));
    EXPECT_FALSE(popup->ShadeEnable);
    EXPECT_FALSE(popup->Hover);
    EXPECT_EQ(popup->Color, clInfoBk);
    THTMLPopupWindow* window = popup->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->geometry(), QRect(100, 100, 200, 200));

    // This count includes the run-time popup, so it must stay the same while the popup exists and
    // drop by one when it is destroyed.
    const std::size_t owned = form->Components().size();
    form->Button6->click();  // exists: nothing
    form->Button7->click();
    EXPECT_EQ(form->RuntimePopupComponent(), popup);
    EXPECT_EQ(form->Components().size(), owned);
    // The roll-up does nothing either while a run-time popup exists: the window has not moved.
    EXPECT_EQ(window->geometry(), QRect(100, 100, 200, 200));

    form->Button8->click();
    EXPECT_EQ(form->RuntimePopupComponent(), nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(form->Components().size(), owned - 1) << "the popup is gone, its window stays";
    form->Button8->click();  // none: nothing

    form->Button6->click();
    ASSERT_NE(form->RuntimePopupComponent(), nullptr);
    // The old window still exists, so a new one cannot have been given its address; a different
    // pointer therefore proves that a second window was made.
    EXPECT_NE(form->RuntimePopupComponent()->Window(), window);
}

TEST_F(HandlersTest, RuntimeAnchorsOpenUnlessExactlyClose) {
    form->Button6->click();
    THTMLPopup* popup = form->RuntimePopupComponent();
    // "closed" begins with the whole word, so a comparison of the start alone would fail here;
    // "Close" and "CLOSE" rule out one that ignores case.
    for (const char* target : {"https://example.com/", "Close", "CLOSE", "closed"}) {
        ClickAnchor(*popup, target);
        EXPECT_EQ(form->RuntimePopupComponent(), popup) << target;
        EXPECT_TRUE(popup->Window()->isVisible()) << target;
    }
    EXPECT_EQ(opened.Opened,
              (std::vector<std::string>{"https://example.com/", "Close", "CLOSE", "closed"}));

    // Fetched before the click, since popup points to a destroyed object afterwards.
    THTMLPopupWindow* window = popup->Window();
    ClickAnchor(*popup, "close");
    EXPECT_EQ(form->RuntimePopupComponent(), nullptr);
    EXPECT_FALSE(window->isVisible());
    // Still the four from above: "close" itself is not opened.
    EXPECT_EQ(opened.Opened.size(), 4u);
    // The window outlives its popup and must not call into it any more.
    const TAnchorClickEvent stale = window->OnAnchorClick();
    // Both targets are tried because they would do different things: "close" would destroy the
    // popup a second time, and the address would be opened as a fifth entry. The event must stay
    // callable and do nothing.
    stale(window, "close");
    stale(window, "https://example.com/");
    EXPECT_EQ(opened.Opened.size(), 4u);
}

TEST_F(HandlersTest, HideDuringTheRuntimeRollupEndsItWithoutTouchingThePopup) {
    // Hide message is pressed while the roll-up waits between its steps.
    QTimer::singleShot(120, form.get(), [this] { form->Button8->click(); });
    // The roll-up handles events between its steps, so the timer fires inside this call and
    // Button8 destroys the popup while the roll-up is still running. The test relies on the
    // roll-up taking longer than 120 ms; if it ended sooner, the popup would still exist at the
    // check below.
    form->Button7->click();
    EXPECT_EQ(form->RuntimePopupComponent(), nullptr);
}

TEST_F(HandlersTest, ClosingTheFormDestroysPopupsAndTheirWindows) {
    form->Button5->click();
    form->Button6->click();
    // A QPointer becomes null when its object is destroyed, so it can be checked after the form
    // has gone, where a plain pointer would dangle.
    QPointer<QWidget> designWindow = form->HTMLPopup1->Window();
    QPointer<QWidget> runtimeWindow = form->RuntimePopupComponent()->Window();
    form.reset();
    EXPECT_TRUE(designWindow.isNull());
    EXPECT_TRUE(runtimeWindow.isNull());
}

}  // namespace
}  // namespace htmlpopup
