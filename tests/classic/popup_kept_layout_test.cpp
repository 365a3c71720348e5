// The popup window paints its text from the layout it keeps and lays it out anew
// when something it depends on changes: every painting equals the text laid out
// and drawn directly on the window's background, before and after a change.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PopupWindowFixture.h"
#include "QtCanvas.h"
#include "RenderMarkup.h"

namespace htmlpopup {
namespace {

class PopupKeptLayoutTest : public PopupWindowFixture {
protected:
    void SetUp() override {
        PopupWindowFixture::SetUp();
        window->SetWidth(220);
        window->SetHeight(120);
    }

    // What the window's Paint draws.
    QImage Painted() {
        QImage image(window->Width(), window->Height(), QImage::Format_RGB32);
        QtCanvas canvas(image);
        canvas.SetPixelsPerInch(window->logicalDpiX(), window->logicalDpiY());
        window->Paint(canvas);
        return image;
    }

    // The window's background with the text laid out and drawn on it directly,
    // with the values the window passes when it paints.
    QImage LaidOutAnew() {
        const std::string text = window->Text();
        window->SetText("");
        QImage image = Painted();
        window->SetText(text);
        QtCanvas canvas(image);
        canvas.SetPixelsPerInch(window->logicalDpiX(), window->logicalDpiY());
        RenderMarkupParams params;
        params.Rect = window->TextRect();
        params.HoverAnchor = window->HoverAnchor();
        params.FocusAnchor = window->FocusAnchor();
        params.Hover = window->Hover();
        params.BlinkOn = true;
        params.AnchorColor = window->AnchorColor();
        params.ShadowColor = clGray;
        canvas.SetFont(window->Font());
        RenderMarkupOutputs outputs;
        RenderMarkup(canvas, text, params, outputs);
        return image;
    }
};

TEST_F(PopupKeptLayoutTest, PaintsWhatLayingTheTextOutAnewDraws) {
    const std::vector<std::string> texts = {
        "<A href=\"one\">first</A> and <A href=\"two\">second anchor</A> text",
        "<SH>shadowed</SH> <B>bold</B> <I>italic</I> <U>under</U> <S>struck</S><HR>ruled",
        "<P ALIGN=\"CENTER\" BGCOLOR=\"clYellow\">centred on yellow</P><UL><LI>one<LI>two</UL>",
        "<R a=\"90\">turned</R> <FONT color=\"clRed\" size=\"5\">big red</FONT><E>error</E>",
        "<BODY BGCOLOR=\"clAqua\"><HI>highlighted</HI> &amp; &lt;text&gt;"};
    for (const std::string& text : texts) {
        window->SetText(text);
        const QImage first = Painted();  // laid out and kept
        EXPECT_EQ(Painted(), first) << text;
        EXPECT_EQ(LaidOutAnew(), first) << text;
    }
}

TEST_F(PopupKeptLayoutTest, EachHoveredAnchorIsPaintedAsLaidOutAnew) {
    window->SetText("<A href=\"one\">first</A> and <A href=\"two\">second</A> anchors");
    window->show();
    ProcessEventsFor(50);
    const QImage plain = Painted();
    for (int x = 0; x < window->Width(); ++x) {
        SendMouse(*window, QEvent::MouseMove, x, window->TextRect().Top + 6);
        const QImage painted = Painted();
        ASSERT_EQ(painted, LaidOutAnew()) << "hover " << window->HoverAnchor() << " at " << x;
        if (window->HoverAnchor() == -1) {
            ASSERT_EQ(painted, plain) << x;
        }
    }
}

// Each change is made after a painting has kept the layout.
TEST_F(PopupKeptLayoutTest, AChangeOfTextSizeFontOrSettingIsLaidOutAnew) {
    window->SetText("<A href=\"x\">anchor</A> some words that wrap in a narrow window");
    const std::vector<std::function<void()>> changes = {
        [&] { window->SetText("other <A href=\"y\">words</A> now"); },
        [&] {
            window->SetFont(TFont{"MS Sans Serif", 12, {}, clWindowText});
        },
        [&] { window->SetWidth(150); },
        [&] { window->SetBorderSize(6); },
        [&] { window->SetHover(false); },
        [&] { window->SetShadeEnable(true); },
        [&] { window->SetAnchorColor(clRed); },
        [&] { window->SetFocusAnchor(0); },
    };
    for (size_t n = 0; n < changes.size(); ++n) {
        const QImage before = Painted();
        changes[n]();
        const QImage after = Painted();
        EXPECT_NE(after, before) << "change " << n;
        EXPECT_EQ(after, LaidOutAnew()) << "change " << n;
    }
}

}  // namespace
}  // namespace htmlpopup
