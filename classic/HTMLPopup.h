// The popup component: what a form uses to show rich text in a popup window. It
// holds the popup's settings and its marked-up text (lines of Windows-1252 or,
// with Utf8Text, UTF-8 text in the HTML subset), and on request creates one THTMLPopupWindow,
// copies every setting into it, places it and shows it without activating it: at once (ShowPopup)
// or sliding up from the bottom of the screen (RollupPopup). A click on an anchor in the window
// comes out as the popup's OnAnchorClick event, with the popup as Sender, and then as the Qt signal
// linkActivated.
//
// Owner. The popup's owner is meant to be a windowed control: a component that is
// also a QWidget (a form deriving from both). Its top-level window becomes the
// owner window of the popup window, which stays above it and gets the activation
// back after a click. Any other owner, or none, gives a popup window without an
// owner window. The popup window is owned by the popup's owner (by the popup when
// it has none) and outlives the popup; destroying the popup leaves it where it is.
//
// Platform. Placing the window at screen coordinates needs the X11 platform on a
// Wayland session; see PlatformSelection.h.
#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <vector>

#include "Component.h"
#include "EventPause.h"
#include "Export.h"
#include "HTMLPopupWindow.h"
#include "PopupTypes.h"
#include "Types.h"

namespace htmlpopup {

class TImageList;
class TPictureContainer;

// The popup's text: one string per line.
using TStrings = std::vector<std::string>;

class HTMLPOPUP_EXPORT THTMLPopup : public QObject, public TComponent {
    Q_OBJECT

public:
    explicit THTMLPopup(TComponent* owner);
    ~THTMLPopup() override;

    // Width of the window's frame band; 0 gives the thin 3D edge.
    int BorderSize = 0;
    // Window background when shading is off.
    TColor Color = clInfoBk;
    // Highlight (underline) only the anchor under the mouse.
    bool Hover = false;
    // Screen position of the window's top left corner.
    int PopupLeft = 0;
    int PopupTop = 0;
    bool ShadeEnable = false;
    TColor ShadeStartColor = clSilver;
    TColor ShadeEndColor = clGray;
    int ShadeSteps = 40;
    TShadeDirection ShadeDirection = sdHorizontal;
    // Outer size of the window.
    int PopupWidth = 200;
    int PopupHeight = 200;
    // The text lines are UTF-8, and so are the targets OnAnchorClick gives;
    // false: Windows-1252 (see THTMLPopupWindow::Utf8Text).
    bool Utf8Text = false;
    // Called with Sender = the popup when an anchor in its window is clicked.
    TAnchorClickEvent OnAnchorClick;

    // The popup's own font and text: change them in place, or assign a copy.
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font) { font_ = font; }
    TStrings& Text() { return text_; }
    const TStrings& Text() const { return text_; }
    void SetText(const TStrings& lines) { text_ = lines; }

    // References to components owned elsewhere; cleared when those are removed.
    TImageList* Images() const;
    void SetImages(TImageList* images);
    TPictureContainer* PictureContainer() const;
    void SetPictureContainer(TPictureContainer* container);

    // The window, none before the first show.
    THTMLPopupWindow* Window() const { return window_.Get(); }

    // Shows the window at PopupLeft, PopupTop with the current text and settings.
    void ShowPopup();
    // Shows the window at the bottom right of the screen's work area and slides it
    // up until it is fully in view; returns when it is there. Events are handled
    // between the steps, so any handler may run meanwhile.
    void RollupPopup();
    // Hides the window, if there is one.
    void HidePopup();

    void Notification(TComponent* component, TOperation operation) override;

    // The name of the form method the stored form bound OnAnchorClick to; written
    // back as the handler's name while OnAnchorClick is assigned. Code that binds
    // another handler sets or clears it.
    std::string AnchorClickHandlerName;

    // Stored form: the component's own properties, then BorderSize, Color,
    // Font.Charset/Color/Height/Name/Style, Hover, Images, PopupLeft, PopupTop,
    // ShadeEnable, ShadeStartColor, ShadeEndColor, ShadeSteps, ShadeDirection,
    // Utf8Text, Text.Strings, PictureContainer, PopupWidth, PopupHeight and
    // OnAnchorClick. The references (Images, PictureContainer) are written as the
    // component's name and only when set, the handler as its name and only when
    // known. Utf8Text is written only when set, so that a form of a popup without
    // it is written as before and a form without it reads as Windows-1252; the
    // lines are then UTF-8 strings.
    void WriteProperties(StoredProperties& out, const std::string& prefix = {}) const override;
    // Reads them back. A reference is looked up by name among the components of
    // the popup's owner that exist already (a form reader that creates them later
    // resolves it itself); a handler cannot be bound here: the form reader binds
    // OnAnchorClick, and a handler name given here raises Exception, as do unknown
    // names, values of the wrong kind and components of the wrong class.
    bool ReadProperty(const std::string& name, const StoredValue& value) override;
    // Text.Strings takes wide and UTF-8 strings as they are once Utf8Text has
    // been read (it is stored before the lines); a Windows-1252 string is then
    // turned into UTF-8.
    bool TakesUnicodeStrings(const std::string& name) const override;

    // The clock the roll-up's pauses are timed with (SystemTickCount at first).
    void SetTickSource(TTickSource tickSource) { tickSource_ = std::move(tickSource); }

signals:
    // The clicked anchor's target, as QLabel::linkActivated gives a link. Emitted
    // after OnAnchorClick, unless that handler destroyed the popup.
    void linkActivated(const QString& link);

private:
    THTMLPopupWindow* EnsureWindow();
    void ConfigureWindow(THTMLPopupWindow& window);
    // The relay bound to the window's OnAnchorClick.
    void WindowAnchorClick(TComponent* Sender, const std::string& Anchor);

    TFont font_;
    TStrings text_;
    TComponentRef<TImageList> images_;
    TComponentRef<TPictureContainer> pictureContainer_;
    TComponentRef<THTMLPopupWindow> window_;
    TTickSource tickSource_ = SystemTickCount;
};

}  // namespace htmlpopup
