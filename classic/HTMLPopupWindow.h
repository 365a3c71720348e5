// The window that shows a popup's marked-up text: a borderless top-level window
// that paints a plain or shaded background, a frame and the text, tracks the
// anchor under the mouse (hand cursor, the hovered anchor underlined) and reports
// a click on an anchor through OnAnchorClick. It does not place or show itself:
// THTMLPopup creates it, copies every setting into it, places it and shows it.
//
// The text is laid out once and kept (LaidOutText): paints draw it from there,
// and the mouse is tested against the anchors as laid out; a change of the text,
// its rectangle, the font, a setting or the resolution, and a change of a picture
// or image it shows, lay it out anew.
//
// On X11 the window is one the window manager does not manage (override-redirect,
// typed as a notification, transient for the window of its ParentWindow): it
// appears exactly at its place and size, also partly off the screen as the
// roll-up starts, with no frame and no taskbar entry, and showing it leaves the
// focus where it is. It opens above the other windows, its owner included. It
// never takes the keyboard focus: a mouse press on it is a click on a hint, and
// after reporting the anchor under the pointer it hands the activation (back) to
// its owner window.
//
// Beside those settings it has a few that its owner may change (the popup
// component leaves them alone): the anchors' colour, an anchor drawn with the
// keyboard's focus frame, a report of the anchor under the mouse, whether a click
// hands the activation back.
//
// Screen readers find it as they find the Qt popup's window
// (HTMLPopupWindowAccessible.h): a notification named with its text as shown,
// whose text they can read by character, word and line, with its anchors as
// links they can press; a change of its text is told to them.
//
// As a component it is owned by the popup's owner, not by the popup, so it
// outlives a destroyed popup. Its references to the image list, the picture
// container and, through its event, the popup empty themselves when those are
// destroyed, so it never calls into them afterwards. A failure while it paints,
// tracks the mouse or handles a click is reported (ErrorReporting.h) and the rest
// of that handler is skipped.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Component.h"
#include "Export.h"
#include "PopupTypes.h"
#include "Types.h"

namespace htmlpopup {

class Canvas;
class LaidOutText;
struct RenderMarkupOutputs;
struct RenderMarkupParams;
class THTMLPictureCache;
class TImageList;
class TPictureContainer;

class HTMLPOPUP_EXPORT THTMLPopupWindow : public QWidget, public TComponent {
    Q_OBJECT

public:
    explicit THTMLPopupWindow(TComponent* owner);
    ~THTMLPopupWindow() override;

    // Width of the frame band in pixels; 0 draws the thin 3D edge instead.
    int BorderSize() const { return borderSize_; }
    void SetBorderSize(int value) { Changed(borderSize_, value); }
    // Background when shading is off (a system colour is turned into RGB).
    TColor Color() const { return color_; }
    void SetColor(TColor value) { Changed(color_, value); }
    TImageList* Images() const;
    void SetImages(TImageList* value);
    bool ShadeEnable() const { return shadeEnable_; }
    void SetShadeEnable(bool value) { Changed(shadeEnable_, value); }
    TColor ShadeStartColor() const { return shadeStartColor_; }
    void SetShadeStartColor(TColor value) { Changed(shadeStartColor_, value); }
    TColor ShadeEndColor() const { return shadeEndColor_; }
    void SetShadeEndColor(TColor value) { Changed(shadeEndColor_, value); }
    int ShadeSteps() const { return shadeSteps_; }
    void SetShadeSteps(int value) { Changed(shadeSteps_, value); }
    TShadeDirection ShadeDirection() const { return shadeDirection_; }
    void SetShadeDirection(TShadeDirection value) { Changed(shadeDirection_, value); }
    // True: only the anchor under the mouse is underlined. Writing it also forgets
    // that anchor (no repaint).
    bool Hover() const { return hover_; }
    void SetHover(bool value);
    TPictureContainer* PictureContainer() const;
    void SetPictureContainer(TPictureContainer* value);
    // Raised with Sender = this window and the clicked anchor's target.
    const TAnchorClickEvent& OnAnchorClick() const { return onAnchorClick_; }
    void SetOnAnchorClick(TAnchorClickEvent handler) { onAnchorClick_ = std::move(handler); }

    // Font colour of the anchors (clBlue).
    TColor AnchorColor() const { return anchorColor_; }
    void SetAnchorColor(TColor value) { Changed(anchorColor_, value); }
    // The anchor painted with a focus frame, counted from 0 (-1: none).
    int FocusAnchor() const { return focusAnchor_; }
    void SetFocusAnchor(int value) { focusAnchor_ = value; }
    // Raised with Sender = this window and the target of the anchor the mouse has
    // moved onto, or an empty target when it left the anchor it was on.
    void SetOnAnchorHover(TAnchorClickEvent handler) { onAnchorHover_ = std::move(handler); }
    // True (the start): after a click the owner window gets the activation back.
    // False: the click leaves the activation alone.
    bool ReturnsActivation() const { return returnsActivation_; }
    void SetReturnsActivation(bool value) { returnsActivation_ = value; }

    // The marked-up text and the font it starts in. The text is Windows-1252, or
    // UTF-8 while Utf8Text is set: then numeric references work, lines also
    // break where the Unicode rules allow it (between ideographs), and the
    // targets OnAnchorClick gives are UTF-8.
    bool Utf8Text() const { return utf8Text_; }
    void SetUtf8Text(bool value);
    const std::string& Text() const { return text_; }
    void SetText(const std::string& value);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& value) { Changed(font_, value); }

    // Place and size on the screen; the window has no frame, so these are also the
    // client area's.
    int Left() const { return geometry().x(); }
    int Top() const { return geometry().y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetLeft(int value) { move(value, Top()); }
    void SetTop(int value) { move(Left(), value); }
    void SetWidth(int value) { resize(value, Height()); }
    void SetHeight(int value) { resize(Width(), value); }
    // Showing never activates the window.
    bool Visible() const { return isVisible(); }
    void SetVisible(bool value) { setVisible(value); }

    // The window that owns this one (its top-level window is used): kept above it,
    // and given the activation after a click. None: a window without owner.
    QWidget* ParentWindow() const { return parentWindow_; }
    void SetParentWindow(QWidget* window);

    // The anchor under the mouse, counted from 1 (-1: none), and its rectangle.
    int HoverAnchor() const { return hoverAnchor_; }
    TRect HoverAnchorRect() const { return hoverAnchorRect_; }

    // The rectangle the text is laid out in, in client coordinates.
    TRect TextRect() const;

    // The steps behind the event handlers, for a caller that has a point in client
    // coordinates: the mouse moved there; the window was clicked there. Failures
    // pass to the caller.
    void TrackMouse(int x, int y);
    void ClickAt(int x, int y);
    // The mouse left the window, or is over no anchor: the hovered anchor is
    // repainted plain and the cursor is the arrow again.
    void MouseLeft();
    // Anchor `index` (from 0, as laid out) is pressed, as a screen reader presses
    // a link: OnAnchorClick is raised with its target as a click on it raises it,
    // and the activation stays where it is. Failures pass to the caller.
    void PressAnchor(int index);
    // Runs `read` on the text laid out for the window as it is now (what its
    // accessible tree reads); a failure to lay it out is reported as a paint's is.
    void ReadLaidOut(const std::function<void(LaidOutText&)>& read);
    // Draws the whole client area on `canvas` (a canvas of this window: the text is
    // drawn from its layout as kept, measured with the window's fonts); with
    // `area`, what is outside it may be left out.
    void Paint(Canvas& canvas, const TRect* area = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // A setting changes: the text is laid out anew.
    template <typename T>
    void Changed(T& setting, const T& value) {
        if (setting == value) return;
        setting = value;
        ForgetLayout();
    }
    void ForgetLayout();
    RenderMarkupParams MarkupParams() const;
    // The text laid out for the window as it is now.
    LaidOutText& LaidOut();
    // Lays out the text with HitTestOnly for the point; true when it is on an anchor.
    bool HitTest(int x, int y, RenderMarkupOutputs& outputs);
    void InvalidateRect(const TRect& rect);
    void ReturnActivation();
    void WithScratchCanvas(const std::function<void(Canvas&)>& use);
    void ReportHover(const std::string& target);

    int borderSize_ = 0;
    TColor color_ = 0;
    TComponentRef<TImageList> images_;
    bool shadeEnable_ = false;
    TColor shadeStartColor_ = 0;
    TColor shadeEndColor_ = 0;
    int shadeSteps_ = 0;
    TShadeDirection shadeDirection_ = sdHorizontal;
    bool hover_ = true;
    TComponentRef<TPictureContainer> pictureContainer_;
    TAnchorClickEvent onAnchorClick_;
    TColor anchorColor_ = clBlue;
    int focusAnchor_ = -1;
    TAnchorClickEvent onAnchorHover_;
    bool returnsActivation_ = true;
    std::string hoverTarget_;

    bool utf8Text_ = false;
    std::string text_;
    TFont font_;
    QPointer<QWidget> parentWindow_;

    std::unique_ptr<THTMLPictureCache> pictureCache_;
    int hoverAnchor_ = -1;
    TRect hoverAnchorRect_;
    std::unique_ptr<LaidOutText> laidOut_;
    TSize laidOutPpi_;  // the pixels per inch it was laid out for
};

}  // namespace htmlpopup
