/*
 * Drives a popup window through its setters and synthetic mouse events and checks what it paints,
 * which anchor it tracks and what it reports. Painting tests set the size, then the look, and read
 * single pixels from a snapshot. Hover tests sweep the mouse along the first text line to learn
 * where the anchors start, let pending repaints finish and only then attach a paint recorder, so
 * that the next recorded region belongs to the next move. The remaining tests cover defaults,
 * clicks, failures inside event handlers, a destroyed container and the native window's owner.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QWindow>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ErrorReporting.h"
#include "Exception.h"
#include "HTMLPopupWindow.h"
#include "PictureContainer.h"
#include "PopupWindowFixture.h"
#include "QtCanvas.h"
#include "support/PopupTestSupport.h"

namespace htmlpopup {
namespace {

class PopupWindowTest : public PopupWindowFixture {
protected:
    void Place(int width, int height) {
        window->SetWidth(width);
        window->SetHeight(height);
        // The top-level window test relies on this fixed position when it compares the geometry.
        window->SetLeft(100);
        window->SetTop(100);
    }
    // Row in the middle of the first text line.
    int FirstLineMiddle() {
        // The one-pixel image only gives the canvas something to measure with. Resolution and font
        // must match the window's, or the height would not be that of its own text line.
        QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
        QtCanvas canvas(scratch);
        canvas.SetPixelsPerInch(window->logicalDpiX(), window->logicalDpiY());
        canvas.SetFont(window->Font());
        return window->TextRect().Top + canvas.TextHeight("gh") / 2;
    }
    // HoverAnchor after the mouse moved to each x of row y.
    std::vector<int> HoverAlongRow(int y) {
        // The index of an entry is its x, and -1 stands for no anchor. The sweep leaves the
        // pointer at the last column, so a test has to move it back before it relies on a hovered
        // anchor.
        std::vector<int> hover;
        for (int x = 0; x < window->Width(); ++x) {
            SendMouse(*window, QEvent::MouseMove, x, y);
            hover.push_back(window->HoverAnchor());
        }
        return hover;
    }
    // Gives -1 for an anchor the sweep never met, so check the result before computing a column
    // from it.
    static int FirstX(const std::vector<int>& hover, int anchor) {
        for (size_t x = 0; x < hover.size(); ++x)
            if (hover[x] == anchor) return static_cast<int>(x);
        return -1;
    }

    // An underline is a row of the anchor colour across the whole anchor.
    static bool Underlined(const QImage& image, const TRect& r) {
        for (int row = r.Top; row < r.Bottom; ++row) {
            // Glyph strokes colour only parts of a row, while the line runs across the whole
            // anchor. Two pixels may be missing: an anchor 40 wide needs 38 blue ones in one row.
            int blue = 0;
            for (int x = r.Left; x < r.Right; ++x) blue += PixelAt(image, x, row) == clBlue;
            if (blue >= r.Width() - 2) return true;
        }
        return false;
    }
};

TEST_F(PopupWindowTest, StartsWithTheValuesOfANewWindow) {
    THTMLPopupWindow fresh(nullptr);
    EXPECT_EQ(fresh.BorderSize(), 0);
    EXPECT_EQ(fresh.Color(), 0u);
    EXPECT_EQ(fresh.Images(), nullptr);
    EXPECT_FALSE(fresh.ShadeEnable());
    EXPECT_EQ(fresh.ShadeStartColor(), 0u);
    EXPECT_EQ(fresh.ShadeEndColor(), 0u);
    EXPECT_EQ(fresh.ShadeSteps(), 0);
    EXPECT_EQ(fresh.ShadeDirection(), sdHorizontal);
    EXPECT_TRUE(fresh.Hover());
    EXPECT_EQ(fresh.PictureContainer(), nullptr);
    EXPECT_FALSE(fresh.OnAnchorClick());
    EXPECT_EQ(fresh.HoverAnchor(), -1);
    EXPECT_FALSE(fresh.isWindow() && fresh.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(fresh.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(fresh.testAttribute(Qt::WA_ShowWithoutActivating));
}

// The gradient example: 0xF2BF82 to white in 40 bands over 150 pixels, each band
// 5 pixels wide (3.75 rounded, plus one) and overlapping the next.
TEST_F(PopupWindowTest, HorizontalShadingPaintsTheBandsWhereTheyFall) {
    Place(150, 150);
    window->SetShadeEnable(true);
    window->SetShadeStartColor(0xF2BF82);
    window->SetShadeEndColor(clWhite);
    window->SetShadeSteps(40);
    const QImage image = Snapshot(*window);
    struct Case {
        int x;
        TColor color;
        const char* what;
    };
    // Each colour channel moves by its whole difference times band / 40. In band 4 the low byte,
    // going from 130 to 255, gains 125 * 4 / 40 = 12.5, rounded to 12, which gives 142 or 0x8E.
    // Halves go to the even neighbour, for positions as well. Dividing by 40 and not by 39 leaves
    // band 39 just short of white.
    const Case cases[] = {
        {1, 0xF2BF82, "band 0"},
        {3, 0xF2BF82, "band 0 up to x 4"},
        {4, 0xF2C185, "band 1 from x 4"},
        {7, 0xF2C185, "band 1"},
        {8, 0xF3C288, "band 2 from x 8 (7.5 rounds to 8)"},
        {15, 0xF3C58E, "band 4 (12.5 rounds to 12)"},
        {21, 0xF4C792, "band 5 up to x 21"},
        {22, 0xF4C995, "band 6 from x 22 (22.5 rounds to 22)"},
        {147, 0xFFFDFC, "band 39"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelAt(image, c.x, 75), c.color) << c.what << " at x " << c.x;
}

// Ten pixels in four bands: 2.5 rounds to 2, so each band is 3 pixels wide and
// only the extra pixel closes the gaps at x 4 and x 7; band 3 starts at 8 (7.5).
TEST_F(PopupWindowTest, ShadingBandsOverlapSoThatNoGapIsLeft) {
    Place(10, 20);
    window->SetShadeEnable(true);
    window->SetShadeStartColor(0x000000);
    window->SetShadeEndColor(0x0000FF);
    window->SetShadeSteps(4);
    const QImage image = Snapshot(*window);
    // Later bands paint over earlier ones: x 2 lies in band 0 (0 to 2) and in band 1 (2 to 4) and
    // shows 64. The levels 255 * band / 4 are 63.75, 127.5 and 191.25, rounded to 64, 128 and 191.
    // Columns 0 and 9 are left out because the thin edge covers them.
    const TColor expected[] = {0, 64, 64, 64, 128, 128, 128, 191};  // x 1 to 8
    for (int x = 1; x <= 8; ++x) EXPECT_EQ(PixelAt(image, x, 10), expected[x - 1]) << "x " << x;
}

TEST_F(PopupWindowTest, VerticalShadingRunsFromTopToBottom) {
    Place(150, 150);
    window->SetShadeEnable(true);
    window->SetShadeDirection(sdVertical);
    window->SetShadeStartColor(0xF2BF82);
    window->SetShadeEndColor(clWhite);
    window->SetShadeSteps(40);
    const QImage image = Snapshot(*window);
    // Size, colours and steps equal those of the horizontal test, so the same offsets hold for y:
    // band 1 starts at 4 and band 6 at 22.
    EXPECT_EQ(PixelAt(image, 75, 3), 0xF2BF82u);
    EXPECT_EQ(PixelAt(image, 75, 4), 0xF2C185u);
    EXPECT_EQ(PixelAt(image, 75, 22), 0xF4C995u);
    EXPECT_EQ(PixelAt(image, 75, 147), 0xFFFDFCu);
}

TEST_F(PopupWindowTest, FewerThanTwoStepsPaintOneBandOfTheStartColour) {
    Place(120, 90);
    window->SetShadeEnable(true);
    window->SetShadeStartColor(0x336699);
    window->SetShadeEndColor(0xFFFFFF);
    // Zero steps would leave nothing to divide by. The points beside the edge show that the single
    // band fills the whole area: at 120 x 90 the edge itself takes column 119 and row 89.
    for (int steps : {0, 1, -3}) {
        window->SetShadeSteps(steps);
        const QImage image = Snapshot(*window);
        for (auto [x, y] : {std::pair{1, 1}, {60, 45}, {118, 88}, {117, 1}})
            EXPECT_EQ(PixelAt(image, x, y), 0x336699u) << steps << " steps at " << x << "," << y;
    }
}

TEST_F(PopupWindowTest, PlainBackgroundTakesTheColourTurnedIntoRGB) {
    Place(80, 60);
    window->SetColor(clInfoBk);
    // clInfoBk names a system colour and is not itself an RGB value, so the expected pixel needs
    // the conversion.
    EXPECT_EQ(PixelAt(Snapshot(*window), 40, 30), ColorToRGB(clInfoBk));
}

// A page background paints exactly the text rectangle, which shows where it lies.
TEST_F(PopupWindowTest, BorderSizeZeroDrawsTheThinEdgeAndInsetsTheText) {
    Place(120, 100);
    window->SetText("<BODY bgcolor=\"clblack\">");
    // The insets differ by side: 6 left, 2 top, 4 right and 8 bottom, so 120 x 100 gives a right
    // of 116 and a bottom of 92, both exclusive.
    EXPECT_EQ(window->TextRect(), (TRect{6, 2, 116, 92}));
    const QImage image = Snapshot(*window);
    const TColor light = ColorToRGB(cl3DLight), dark = ColorToRGB(cl3DDkShadow);
    EXPECT_EQ(PixelAt(image, 0, 0), light);
    // The dark lines own the corners they share with the light ones: the left edge is light down
    // to row 98, and row 99 is dark from x 0 on.
    EXPECT_EQ(PixelAt(image, 0, 98), light);
    EXPECT_EQ(PixelAt(image, 118, 0), light);
    EXPECT_EQ(PixelAt(image, 0, 99), dark);
    EXPECT_EQ(PixelAt(image, 119, 0), dark);
    EXPECT_EQ(PixelAt(image, 119, 99), dark);
    EXPECT_EQ(PixelAt(image, 1, 1), clWhite);
    // Text rectangle (6, 2, 116, 92): painted from 6 to 115 and from 2 to 91.
    EXPECT_EQ(PixelAt(image, 6, 2), clBlack);
    EXPECT_EQ(PixelAt(image, 115, 91), clBlack);
    EXPECT_EQ(PixelAt(image, 5, 50), clWhite);
    EXPECT_EQ(PixelAt(image, 116, 50), clWhite);
    EXPECT_EQ(PixelAt(image, 50, 1), clWhite);
    EXPECT_EQ(PixelAt(image, 50, 92), clWhite);
}

TEST_F(PopupWindowTest, BorderSizeEightDrawsTheFrameBandWithBothEdgesAtOneAndTwoDevicePixels) {
    Place(120, 100);
    window->SetBorderSize(8);
    window->SetText("<BODY bgcolor=\"clblack\">");
    // The frame adds its 8 pixels to each inset of border size 0: 6 + 8 = 14, 2 + 8 = 10, 116 - 8
    // = 108 and 92 - 8 = 84.
    EXPECT_EQ(window->TextRect(), (TRect{14, 10, 108, 84}));
    const QImage image = Snapshot(*window);
    const TColor face = ColorToRGB(clBtnFace);
    struct Case {
        int x, y;
        TColor color;
        const char* what;
    };
    // The inner edge has the colours of the outer one swapped, which makes the band look raised.
    // Its right and bottom lines lie at 120 - 8 = 112 and 100 - 8 = 92. Unlike with the thin edge,
    // the bottom left corner pixel belongs to the left line.
    const Case cases[] = {
        {0, 0, clWhite, "outer edge, top left"},
        {0, 99, clWhite, "outer edge, left"},
        {118, 0, clWhite, "outer edge, top"},
        {119, 0, clGray, "outer edge, right"},
        {119, 99, clGray, "outer edge, bottom right"},
        {50, 99, clGray, "outer edge, bottom"},
        {3, 3, face, "band"},
        {116, 50, face, "band right"},
        {50, 95, face, "band bottom"},
        {50, 4, face, "band top"},
        {8, 8, clGray, "inner edge, top left"},
        {8, 91, clGray, "inner edge, left"},
        {111, 8, clGray, "inner edge, top"},
        {112, 8, clWhite, "inner edge, right"},
        {112, 92, clWhite, "inner edge, bottom right"},
        {50, 92, clWhite, "inner edge, bottom"},
        {9, 9, clWhite, "background inside"},
        {14, 10, clBlack, "text rectangle, top left"},
        {107, 83, clBlack, "text rectangle, bottom right"},
        {13, 50, clWhite, "left of the text"},
        {108, 50, clWhite, "right of the text"},
        {50, 84, clWhite, "below the text"},
    };
    // The same window painted at two device pixels per layout pixel.
    QImage doubled(240, 200, QImage::Format_RGB32);
    // Has to come before the rendering: at ratio 2 the 240 x 200 device pixels count as 120 x 100
    // layout pixels, the size of the window.
    doubled.setDevicePixelRatio(2);
    window->render(&doubled);
    for (const Case& c : cases) {
        EXPECT_EQ(PixelAt(image, c.x, c.y), c.color) << c.what;
        // Looks at two opposite corners of each 2 x 2 block, so an edge only one device pixel
        // thick would fail. Layout column 119 becomes device columns 238 and 239.
        for (const QPoint& d : {QPoint(0, 0), QPoint(1, 1)})
            EXPECT_EQ(PixelAt(doubled, 2 * c.x + d.x(), 2 * c.y + d.y()), c.color)
                << c.what << " at ratio 2";
    }
}

// Mouse tracking over "<A>first</A> and <A>second</A>": entering the second anchor
// shows the hand, repaints only its rectangle and underlines only it; moving on to
// plain text repaints that rectangle again without the underline.
TEST_F(PopupWindowTest, HoverOverTheSecondAnchorUnderlinesOnlyIt) {
    Place(300, 60);
    window->SetText("<A href=\"one\">first</A> and <A href=\"two\">second</A>");
    window->SetHover(true);
    window->show();
    ProcessEventsFor(50);
    const int y = FirstLineMiddle();
    const std::vector<int> hover = HoverAlongRow(y);
    const int x1 = FirstX(hover, 1), x2 = FirstX(hover, 2);
    ASSERT_GE(x1, 0);
    ASSERT_GT(x2, x1);
    // Meant to fall into the text between the anchors; the assert confirms that for the font in
    // use.
    const int plainX = x2 - 3;
    ASSERT_EQ(hover[plainX], -1);

    SendMouse(*window, QEvent::MouseMove, x1, y);
    // HoverAnchorRect belongs to the anchor hovered at the moment, so it is read before the
    // pointer moves on.
    const TRect rect1 = window->HoverAnchorRect();
    SendMouse(*window, QEvent::MouseMove, plainX, y);
    ProcessEventsFor(50);

    // The repaints of the earlier moves have been handled by now, so the first recorded region
    // comes from the move onto the second anchor.
    PaintRecorder paints(*window);
    SendMouse(*window, QEvent::MouseMove, x2 + 2, y);
    EXPECT_EQ(window->HoverAnchor(), 2);
    EXPECT_EQ(window->cursor().shape(), Qt::PointingHandCursor);
    const TRect rect2 = window->HoverAnchorRect();
    // Right is exclusive, so this asks that the rectangles do not overlap; otherwise one anchor's
    // underline could be counted for the other.
    ASSERT_GT(rect2.Left, rect1.Right - 1);
    ASSERT_TRUE(paints.WaitForPaint());
    EXPECT_EQ(paints.Regions.front(),
              QRegion(rect2.Left, rect2.Top, rect2.Width(), rect2.Height()));

    QImage image = Snapshot(*window);
    EXPECT_TRUE(Underlined(image, rect2));
    EXPECT_FALSE(Underlined(image, rect1));

    // Only the first region is compared below, so those recorded up to here must go.
    paints.Regions.clear();
    SendMouse(*window, QEvent::MouseMove, plainX, y);
    EXPECT_EQ(window->HoverAnchor(), -1);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    ASSERT_TRUE(paints.WaitForPaint());
    EXPECT_EQ(paints.Regions.front(),
              QRegion(rect2.Left, rect2.Top, rect2.Width(), rect2.Height()));
    image = Snapshot(*window);
    EXPECT_FALSE(Underlined(image, rect2));
}

// Straight from one anchor onto the next: both rectangles are repainted, so the
// anchor left does not keep its underline.
TEST_F(PopupWindowTest, MovingFromAnchorToAnchorRepaintsBoth) {
    Place(300, 60);
    window->SetText("<A href=\"one\">first</A><A href=\"two\">second</A>");
    window->show();
    ProcessEventsFor(50);
    const int y = FirstLineMiddle();
    const std::vector<int> hover = HoverAlongRow(y);
    const int x1 = FirstX(hover, 1), x2 = FirstX(hover, 2);
    ASSERT_GE(x1, 0);
    ASSERT_GT(x2, x1);
    // No text separates the anchors, so the column before the second still belongs to the first,
    // and a single step crosses over.
    SendMouse(*window, QEvent::MouseMove, x2 - 1, y);
    ASSERT_EQ(window->HoverAnchor(), 1);
    const TRect rect1 = window->HoverAnchorRect();
    ProcessEventsFor(50);
    PaintRecorder paints(*window);
    SendMouse(*window, QEvent::MouseMove, x2, y);
    ASSERT_EQ(window->HoverAnchor(), 2);
    const TRect rect2 = window->HoverAnchorRect();
    ASSERT_TRUE(paints.WaitForPaint());
    // Qt merges update requests that are pending together into one paint, so the first region has
    // to be the union of both rectangles.
    EXPECT_EQ(paints.Regions.front(),
              QRegion(rect1.Left, rect1.Top, rect1.Width(), rect1.Height()) +
                  QRegion(rect2.Left, rect2.Top, rect2.Width(), rect2.Height()));
    const QImage image = Snapshot(*window);
    EXPECT_TRUE(Underlined(image, rect2));
    EXPECT_FALSE(Underlined(image, rect1));
}

// The pointer leaving the window straight from an anchor: no move over plain text
// follows, so the leave itself takes the underline and the hand away.
TEST_F(PopupWindowTest, LeavingTheWindowFromAnAnchorRepaintsItPlain) {
    Place(300, 60);
    window->SetText("<A href=\"one\">first</A> and text");
    window->SetHover(true);
    window->show();
    ProcessEventsFor(50);
    const int y = FirstLineMiddle();
    const int x1 = FirstX(HoverAlongRow(y), 1);
    ASSERT_GE(x1, 0);
    SendMouse(*window, QEvent::MouseMove, x1 + 1, y);
    ASSERT_EQ(window->HoverAnchor(), 1);
    const TRect rect = window->HoverAnchorRect();
    ASSERT_TRUE(Underlined(Snapshot(*window), rect));
    ProcessEventsFor(50);

    PaintRecorder paints(*window);
    QEvent leave(QEvent::Leave);
    // sendEvent returns after the handler has run, so anchor and cursor can be checked at once;
    // only the repaint has to be waited for.
    QCoreApplication::sendEvent(window, &leave);
    EXPECT_EQ(window->HoverAnchor(), -1);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    ASSERT_TRUE(paints.WaitForPaint());
    EXPECT_EQ(paints.Regions.front(), QRegion(rect.Left, rect.Top, rect.Width(), rect.Height()));
    EXPECT_FALSE(Underlined(Snapshot(*window), rect));

    // Without Hover every anchor stays underlined and the leave repaints nothing.
    window->SetHover(false);
    SendMouse(*window, QEvent::MouseMove, x1 + 1, y);
    ASSERT_EQ(window->cursor().shape(), Qt::PointingHandCursor);
    // Drains and then drops whatever the change of Hover and the move painted, so that the list
    // can show the effect of the leave alone.
    ProcessEventsFor(50);
    paints.Regions.clear();
    QCoreApplication::sendEvent(window, &leave);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    // The absence of a repaint can only be seen after giving one time to arrive.
    ProcessEventsFor(60);
    EXPECT_TRUE(paints.Regions.empty());
    EXPECT_TRUE(Underlined(Snapshot(*window), rect));
}

TEST_F(PopupWindowTest, WithoutHoverEveryAnchorIsUnderlinedAndNothingRepaints) {
    Place(300, 60);
    window->SetText("<A href=\"one\">first</A> and <A href=\"two\">second</A>");
    window->SetHover(false);
    window->show();
    ProcessEventsFor(50);
    const int y = FirstLineMiddle();
    const std::vector<int> hover = HoverAlongRow(y);
    const int x1 = FirstX(hover, 1), x2 = FirstX(hover, 2);
    ASSERT_GE(x1, 0);
    ASSERT_GT(x2, x1);
    SendMouse(*window, QEvent::MouseMove, x1, y);
    const TRect rect1 = window->HoverAnchorRect();
    ProcessEventsFor(50);
    PaintRecorder paints(*window);
    // These moves leave the first anchor and enter the second. Tracking goes on without Hover,
    // hence the hand and the rectangle, but both underlines are already there, so nothing has to
    // be painted.
    SendMouse(*window, QEvent::MouseMove, x2 - 3, y);
    SendMouse(*window, QEvent::MouseMove, x2 + 1, y);
    EXPECT_EQ(window->cursor().shape(), Qt::PointingHandCursor);
    const TRect rect2 = window->HoverAnchorRect();
    ProcessEventsFor(60);
    EXPECT_TRUE(paints.Regions.empty());
    const QImage image = Snapshot(*window);
    EXPECT_TRUE(Underlined(image, rect1));
    EXPECT_TRUE(Underlined(image, rect2));
}

TEST_F(PopupWindowTest, WritingHoverForgetsTheHoveredAnchor) {
    Place(300, 60);
    window->SetText("<A href=\"one\">first</A>");
    const int y = FirstLineMiddle();
    const std::vector<int> hover = HoverAlongRow(y);
    SendMouse(*window, QEvent::MouseMove, FirstX(hover, 1), y);
    ASSERT_EQ(window->HoverAnchor(), 1);
    // Writing the property resets the tracking even when the value is true. AnchorPoint in
    // popup_x11_check.cpp uses this to drop the anchor its hit test left behind.
    window->SetHover(true);
    EXPECT_EQ(window->HoverAnchor(), -1);
}

// A click reports the anchor under the pointer with the window as Sender and gives
// the activation to the owner window.
TEST_F(PopupWindowTest, ClickReportsTheAnchorAndActivatesTheOwnerWindow) {
    Place(300, 60);
    window->SetText("<A href=\"one\">first</A> and <A href=\"http://x.test/two?a=1\">second</A>");
    form->show();
    window->SetParentWindow(form.get());
    window->show();
    ProcessEventsFor(50);
    std::vector<std::pair<TComponent*, std::string>> clicks;
    window->SetOnAnchorClick([&](TComponent* sender, const std::string& anchor) {
        clicks.emplace_back(sender, anchor);
    });
    const int y = FirstLineMiddle();
    const std::vector<int> hover = HoverAlongRow(y);
    const int x2 = FirstX(hover, 2);
    ASSERT_GT(x2, 0);

    // The press alone counts as the click; no release is sent.
    SendMouse(*window, QEvent::MouseButtonPress, x2 + 1, y);
    SendMouse(*window, QEvent::MouseButtonPress, x2 - 3, y);  // plain text: nothing
    // The change of the active window may arrive through the event loop, so events are handled
    // before it is checked.
    ProcessEventsFor(50);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, window);
    EXPECT_EQ(clicks[0].second, "http://x.test/two?a=1");
    EXPECT_EQ(QApplication::activeWindow(), form.get());
}

// Hovering treats an empty target as no anchor, while a press passes it on as an empty string, so
// the two must not share one test for emptiness.
TEST_F(PopupWindowTest, AnAnchorWithAnEmptyTargetIsNotTrackedButItsClickIsReported) {
    Place(300, 60);
    window->SetText("<A href=\"\">empty</A> tail");
    std::vector<std::string> clicks;
    window->SetOnAnchorClick(
        [&](TComponent*, const std::string& anchor) { clicks.push_back(anchor); });
    const int y = FirstLineMiddle();
    for (int x = 0; x < 40; ++x) {
        SendMouse(*window, QEvent::MouseMove, x, y);
        EXPECT_EQ(window->HoverAnchor(), -1);
        EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    }
    SendMouse(*window, QEvent::MouseButtonPress, 12, y);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], "");
}

// A container whose lookup fails as a picture that cannot be decoded does.
class FailingContainer : public TPictureContainer {
public:
    using TPictureContainer::TPictureContainer;
    // The lookup is reached from painting as well as from the mouse move and the press, which
    // makes the three reports the test expects.
    THTMLPicture* PictureByName(const std::string&) const override {
        throw Exception("Invalid picture data");
    }
};

TEST_F(PopupWindowTest, FailuresInEventHandlersAreReportedAndTheProgramGoesOn) {
    std::vector<std::string> reported;
    const TFailureReporter previous =
        SetFailureReporter([&](const std::string& message) { reported.push_back(message); });
    // The form is passed as the owner, so the test does not delete the container.
    auto* container = new FailingContainer(form.get());
    Place(200, 60);
    window->SetText("<A href=\"a\">x<IMG src=\"PIC\"></A>");
    window->SetPictureContainer(container);
    bool clicked = false;
    window->SetOnAnchorClick([&](TComponent*, const std::string&) { clicked = true; });

    Snapshot(*window);
    SendMouse(*window, QEvent::MouseMove, 10, 5);
    SendMouse(*window, QEvent::MouseButtonPress, 10, 5);
    // The lookup throws before the press gets as far as the handler.
    EXPECT_FALSE(clicked);
    ASSERT_EQ(reported.size(), 3u);
    for (const std::string& message : reported) EXPECT_EQ(message, "Invalid picture data");

    // A failing click handler: reported, and the steps after it do not run.
    reported.clear();
    // Without the container no lookup throws, so the next press does reach the click handler.
    window->SetPictureContainer(nullptr);
    window->SetText("<A href=\"a\">xxxxxxxx</A>");
    window->SetOnAnchorClick([](TComponent*, const std::string&) { throw Exception("handler"); });
    SendMouse(*window, QEvent::MouseButtonPress, 10, FirstLineMiddle());
    EXPECT_EQ(reported, std::vector<std::string>{"handler"});
    // The reporter refers to the local list, so it has to be replaced before the test returns.
    SetFailureReporter(previous);
}

TEST_F(PopupWindowTest, ForgetsTheImageListAndContainerWhenTheyAreDestroyed) {
    auto* container = new TPictureContainer(form.get());
    window->SetPictureContainer(container);
    EXPECT_EQ(window->PictureContainer(), container);
    // The window has to drop its pointer when the container dies. A stale one could be used by the
    // snapshot below, whose IMG tag asks for a picture.
    delete container;
    EXPECT_EQ(window->PictureContainer(), nullptr);
    Place(100, 60);
    window->SetText("<IMG src=\"INFO\">x");
    Snapshot(*window);  // paints without the container
}

TEST_F(PopupWindowTest, IsATopLevelToolWindowOwnedByItsParentWindow) {
    // Shown first because windowHandle() is null until the form has a native window, and the
    // transient parent is compared with it below.
    form->show();
    window->SetParentWindow(form.get());
    Place(100, 60);
    window->show();
    ProcessEventsFor(20);
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowType(), Qt::Tool);
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), form->windowHandle());
    // The form is linked through the native windows only. With no Qt parent, the form's
    // destruction does not delete the popup as a child widget.
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(window->geometry(), QRect(100, 100, 100, 60));
}

}  // namespace
}  // namespace htmlpopup
