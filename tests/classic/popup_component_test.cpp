/*
 * Drives THTMLPopup, which holds a popup's settings, together with the THTMLPopupWindow it
 * creates, on a shown test form. ShowPopup copies the settings into the window, creating it on the
 * first call and reusing it afterwards. Clicks travel the other way: a press on an anchor in the
 * window reaches the popup's OnAnchorClick and then its linkActivated signal. The form normally
 * owns both objects, so several tests check what is left after the popup, or a component it refers
 * to, is deleted.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "HTMLPopup.h"
#include "ImageList.h"
#include "PictureContainer.h"
#include "QtCanvas.h"
#include "support/PopupTestSupport.h"

namespace htmlpopup {
namespace {

// The form owns the popup and its window, so TearDown only resets the form. A test may delete
// popup itself, since TearDown does not use the pointer.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetApplication();
        form = std::make_unique<TestForm>();
        form->show();
        popup = new THTMLPopup(form.get());
    }
    void TearDown() override { form.reset(); }

    // Counts through the form's components rather than through popup, so it still works after
    // popup has been deleted.
    int WindowCount() const {
        int count = 0;
        for (TComponent* c : form->Components())
            count += dynamic_cast<THTMLPopupWindow*>(c) != nullptr;
        return count;
    }
    // A point on the first anchor of a one-line text in the window.
    QPoint FirstAnchorPoint(THTMLPopupWindow& window) {
        // Nothing is drawn on this image; the canvas only measures the font at the window's own
        // resolution, so that y falls in the middle of the first text line.
        QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
        QtCanvas canvas(scratch);
        canvas.SetPixelsPerInch(window.logicalDpiX(), window.logicalDpiY());
        canvas.SetFont(window.Font());
        const int y = window.TextRect().Top + canvas.TextHeight("gh") / 2;
        // Tracks the mouse pixel by pixel until the window reports anchor 1, the first one, and
        // returns a point one pixel further in. The window is left hovering that anchor, which
        // ShowForgetsTheHoveredAnchor relies on.
        for (int x = 0; x < window.Width(); ++x) {
            window.TrackMouse(x, y);
            if (window.HoverAnchor() == 1) return {x + 1, y};
        }
        return {-1, -1};
    }

    std::unique_ptr<TestForm> form;
    THTMLPopup* popup = nullptr;
};

TEST_F(PopupTest, ANewPopupHasTheInitialValuesAndNoWindow) {
    EXPECT_EQ(popup->BorderSize, 0);
    EXPECT_EQ(popup->Color, clInfoBk);
    EXPECT_EQ(popup->Font(), TFont{});
    EXPECT_FALSE(popup->Hover);
    EXPECT_EQ(popup->Images(), nullptr);
    EXPECT_EQ(popup->PopupLeft, 0);
    EXPECT_EQ(popup->PopupTop, 0);
    EXPECT_FALSE(popup->ShadeEnable);
    EXPECT_EQ(popup->ShadeStartColor, clSilver);
    EXPECT_EQ(popup->ShadeEndColor, clGray);
    EXPECT_EQ(popup->ShadeSteps, 40);
    EXPECT_EQ(popup->ShadeDirection, sdHorizontal);
    EXPECT_TRUE(popup->Text().empty());
    EXPECT_EQ(popup->PictureContainer(), nullptr);
    EXPECT_EQ(popup->PopupWidth, 200);
    EXPECT_EQ(popup->PopupHeight, 200);
    EXPECT_FALSE(popup->OnAnchorClick);
    EXPECT_EQ(popup->Window(), nullptr);
    EXPECT_EQ(popup->Owner(), form.get());
}

// The setters copy, so the later "Arial" and "two" do not arrive. Font() and Text() give access to
// the popup's own values, so pushing "three" leaves one, three.
TEST_F(PopupTest, FontAndTextAreCopiedInAndChangedInPlace) {
    TFont font;
    font.Name = "Tahoma";
    TStrings lines{"one"};
    popup->SetFont(font);
    popup->SetText(lines);
    font.Name = "Arial";
    lines.push_back("two");
    EXPECT_EQ(popup->Font().Name, "Tahoma");
    EXPECT_EQ(popup->Text(), TStrings{"one"});
    popup->Font().Style.Bold = true;
    popup->Text().push_back("three");
    EXPECT_TRUE(popup->Font().Style.Bold);
    EXPECT_EQ(popup->Text(), (TStrings{"one", "three"}));
}

// HidePopup has to cope with a null Window() and must not create a window just to hide it.
TEST_F(PopupTest, HideBeforeAnyShowDoesNothing) {
    popup->HidePopup();
    EXPECT_EQ(popup->Window(), nullptr);
    EXPECT_EQ(WindowCount(), 0);
}

// The numbers, colours and switches set here differ from the popup's initial ones, so a setting
// left out of the copy shows up as a mismatch.
TEST_F(PopupTest, ShowCopiesEverySettingIntoAWindowOwnedByTheOwner) {
    auto* images = new TImageList(form.get());
    auto* container = new TPictureContainer(form.get());
    popup->BorderSize = 8;
    popup->Color = clWhite;
    popup->Hover = true;
    popup->SetImages(images);
    popup->SetPictureContainer(container);
    popup->PopupLeft = 210;
    popup->PopupTop = 220;
    popup->PopupWidth = 150;
    popup->PopupHeight = 140;
    popup->ShadeEnable = true;
    popup->ShadeStartColor = 0xF2BF82;
    popup->ShadeEndColor = clWhite;
    popup->ShadeSteps = 12;
    popup->ShadeDirection = sdVertical;
    popup->Font().Name = "Tahoma";
    popup->Text() = {"<B>first</B>", "second", ""};
    popup->ShowPopup();

    THTMLPopupWindow* window = popup->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Owner(), form.get());
    // Each line is ended by CR LF, the last one too: three lines, the third of them empty, give
    // three line ends.
    EXPECT_EQ(window->Text(), "<B>first</B>\r\nsecond\r\n\r\n");
    EXPECT_EQ(window->geometry(), QRect(210, 220, 150, 140));
    EXPECT_EQ(window->BorderSize(), 8);
    EXPECT_EQ(window->Color(), clWhite);
    EXPECT_TRUE(window->Hover());
    EXPECT_EQ(window->Images(), images);
    EXPECT_EQ(window->PictureContainer(), container);
    EXPECT_TRUE(window->ShadeEnable());
    EXPECT_EQ(window->ShadeStartColor(), 0xF2BF82u);
    EXPECT_EQ(window->ShadeEndColor(), clWhite);
    EXPECT_EQ(window->ShadeSteps(), 12);
    EXPECT_EQ(window->ShadeDirection(), sdVertical);
    EXPECT_EQ(window->Font(), popup->Font());
    // The popup's own OnAnchorClick is unset here; what the window holds is the popup's relay,
    // which is needed for the signal as well.
    EXPECT_TRUE(window->OnAnchorClick());
    EXPECT_EQ(window->ParentWindow(), form.get());
    EXPECT_TRUE(window->Visible());
    ProcessEventsFor(20);
    EXPECT_EQ(window->windowHandle()->transientParent(), form->windowHandle());
}

// Changes made between the shows wait in the popup. The first show had no lines at all, so the
// window's text is empty, without even a line end.
TEST_F(PopupTest, TwoShowsLeaveOneWindowWithTheSecondSettings) {
    popup->PopupLeft = 200;
    popup->PopupTop = 200;
    popup->ShowPopup();
    THTMLPopupWindow* first = popup->Window();
    popup->BorderSize = 4;
    popup->Text() = {"changed"};
    EXPECT_EQ(first->BorderSize(), 0);  // not linked live
    EXPECT_EQ(first->Text(), "");
    popup->ShowPopup();
    EXPECT_EQ(popup->Window(), first);
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_EQ(first->BorderSize(), 4);
    EXPECT_EQ(first->Text(), "changed\r\n");
    EXPECT_EQ(first->geometry().topLeft(), QPoint(200, 200));
    EXPECT_TRUE(first->Visible());
}

TEST_F(PopupTest, HideHidesAndShowShowsAgain) {
    popup->ShowPopup();
    popup->HidePopup();
    EXPECT_FALSE(popup->Window()->Visible());
    popup->ShowPopup();
    EXPECT_TRUE(popup->Window()->Visible());
}

TEST_F(PopupTest, ShowForgetsTheHoveredAnchor) {
    popup->Hover = true;
    popup->Text() = {"<A href=\"a\">anchor</A>"};
    popup->ShowPopup();
    // Called for its side effect: it leaves anchor 1 hovered, the state that the second show must
    // reset to -1.
    ASSERT_GE(FirstAnchorPoint(*popup->Window()).x(), 0);
    ASSERT_EQ(popup->Window()->HoverAnchor(), 1);
    popup->ShowPopup();
    EXPECT_EQ(popup->Window()->HoverAnchor(), -1);
}

// The window's click reaches the popup's event with the popup as Sender, then the
// Qt signal with the target in Unicode.
TEST_F(PopupTest, AnchorClickIsRelayedWithThePopupAsSenderThenSignalled) {
    // Byte 0x80 is the euro sign in Windows-1252. With Utf8Text off the event gets the byte
    // untouched, while the signal carries U+20AC, seen here as UTF-8. The hex escape ends before
    // the h, which is no hex digit.
    popup->Text() = {"<A href=\"go\x80here\">anchor</A>"};
    popup->ShowPopup();
    std::vector<std::string> order;
    TComponent* sender = nullptr;
    popup->OnAnchorClick = [&](TComponent* s, const std::string& anchor) {
        sender = s;
        order.push_back("event " + anchor);
    };
    QObject::connect(popup, &THTMLPopup::linkActivated,
                     [&](const QString& link) { order.push_back("signal " + link.toStdString()); });
    const QPoint point = FirstAnchorPoint(*popup->Window());
    // The press alone activates the link; no release is sent.
    SendMouse(*popup->Window(), QEvent::MouseButtonPress, point.x(), point.y());
    EXPECT_EQ(sender, popup);
    EXPECT_EQ(order, (std::vector<std::string>{"event go\x80here", "signal go\u20achere"}));
}

TEST_F(PopupTest, InUtf8TheClickedTargetArrivesExactly) {
    // The target mixes characters of two, three and four UTF-8 bytes, and the last also needs a
    // surrogate pair in the QString, so a conversion working byte by byte would show.
    const std::string target = "https://example.com/stra\u00DFe/\u65E5\u672C?\U0001F600";
    popup->Utf8Text = true;
    popup->Text() = {"<A href=\"" + target + "\">\u65E5\u672C\u8A9E</A>"};
    popup->ShowPopup();
    EXPECT_TRUE(popup->Window()->Utf8Text());
    std::string event;
    QString signal;
    popup->OnAnchorClick = [&](TComponent*, const std::string& anchor) { event = anchor; };
    QObject::connect(popup, &THTMLPopup::linkActivated,
                     [&](const QString& link) { signal = link; });
    const QPoint point = FirstAnchorPoint(*popup->Window());
    SendMouse(*popup->Window(), QEvent::MouseButtonPress, point.x(), point.y());
    EXPECT_EQ(event, target);
    EXPECT_EQ(signal, QStringLiteral(u"https://example.com/stra\u00DFe/\u65E5\u672C?\U0001F600"));
}

// An unset OnAnchorClick is a normal case: the relay skips it and still emits the signal, once per
// press.
TEST_F(PopupTest, WithoutAHandlerAClickOnlySignals) {
    popup->Text() = {"<A href=\"x\">anchor</A>"};
    popup->ShowPopup();
    int emitted = 0;
    QObject::connect(popup, &THTMLPopup::linkActivated, [&](const QString&) { ++emitted; });
    const QPoint point = FirstAnchorPoint(*popup->Window());
    SendMouse(*popup->Window(), QEvent::MouseButtonPress, point.x(), point.y());
    EXPECT_EQ(emitted, 1);
}

// The signal comes after the event, so once the handler returns the relay must notice that the
// popup is gone and skip the emit; emitted staying 0 shows this. The handler clears popup, which
// proves that it ran.
TEST_F(PopupTest, APopupDestroyedFromItsOwnAnchorClickIsNotTouchedAgain) {
    popup->Text() = {"<A href=\"close\">close</A>"};
    popup->ShowPopup();
    THTMLPopupWindow* window = popup->Window();
    int emitted = 0;
    QObject::connect(popup, &THTMLPopup::linkActivated, [&](const QString&) { ++emitted; });
    popup->OnAnchorClick = [&](TComponent*, const std::string& anchor) {
        if (anchor == "close") {
            popup->HidePopup();
            delete popup;
            popup = nullptr;
        }
    };
    const QPoint point = FirstAnchorPoint(*window);
    SendMouse(*window, QEvent::MouseButtonPress, point.x(), point.y());
    EXPECT_EQ(popup, nullptr);
    EXPECT_EQ(emitted, 0);
    // The window stays with the form; a later click on it reaches nobody.
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_FALSE(window->Visible());
    SendMouse(*window, QEvent::MouseButtonPress, point.x(), point.y());
    ProcessEventsFor(20);
    EXPECT_EQ(QApplication::activeWindow(), form.get());
}

TEST_F(PopupTest, RemovingItsImageListOrContainerClearsTheReference) {
    auto* images = new TImageList(form.get());
    auto* container = new TPictureContainer(form.get());
    auto* other = new TComponent(form.get());
    popup->SetImages(images);
    popup->SetPictureContainer(container);
    popup->ShowPopup();
    // Removing a component the popup does not refer to must leave both references alone.
    delete other;
    EXPECT_EQ(popup->Images(), images);
    EXPECT_EQ(popup->PictureContainer(), container);
    delete images;
    EXPECT_EQ(popup->Images(), nullptr);
    EXPECT_EQ(popup->PictureContainer(), container);
    // The window holds references of its own, copied at the show. Clearing only the popup's would
    // leave the window a dangling pointer for its next painting.
    EXPECT_EQ(popup->Window()->Images(), nullptr);
    delete container;
    EXPECT_EQ(popup->PictureContainer(), nullptr);
    EXPECT_EQ(popup->Window()->PictureContainer(), nullptr);
    popup->Window()->grab();  // paints without them
}

// These objects have no owner to pass the notice on, so Notification is called by hand. Only
// opRemove clears a reference; opInsert with the same container leaves it set.
TEST_F(PopupTest, TheRemovalNoticeAloneClearsTheReference) {
    TImageList images(nullptr);
    TPictureContainer container(nullptr);
    popup->SetImages(&images);
    popup->SetPictureContainer(&container);
    popup->Notification(&images, opRemove);
    EXPECT_EQ(popup->Images(), nullptr);
    EXPECT_EQ(popup->PictureContainer(), &container);
    popup->Notification(&container, opInsert);
    EXPECT_EQ(popup->PictureContainer(), &container);
    popup->Notification(&container, opRemove);
    EXPECT_EQ(popup->PictureContainer(), nullptr);
}

TEST_F(PopupTest, DestroyingThePopupLeavesItsWindowWithTheOwner) {
    popup->ShowPopup();
    // Fetched before the delete, as popup cannot be asked afterwards. The window stays visible and
    // belongs to the form until TearDown.
    THTMLPopupWindow* window = popup->Window();
    delete popup;
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_TRUE(window->Visible());
}

// Owning a component and being a parent window are separate roles: plainOwner owns the window, but
// being no widget it cannot be its parent or transient parent.
TEST_F(PopupTest, AnOwnerThatIsNoWidgetGivesAWindowWithoutOwnerWindow) {
    TComponent plainOwner(nullptr);
    auto* lonely = new THTMLPopup(&plainOwner);
    lonely->ShowPopup();
    ASSERT_NE(lonely->Window(), nullptr);
    EXPECT_EQ(lonely->Window()->Owner(), &plainOwner);
    EXPECT_EQ(lonely->Window()->ParentWindow(), nullptr);
    EXPECT_EQ(lonely->Window()->windowHandle()->transientParent(), nullptr);

    // Without an owner the popup owns the window itself, unlike the usual case, in which the
    // window outlives its popup.
    THTMLPopup orphan(nullptr);
    orphan.ShowPopup();
    EXPECT_EQ(orphan.Window()->Owner(), &orphan);  // goes with the popup
}

}  // namespace
}  // namespace htmlpopup
