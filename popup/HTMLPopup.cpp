#include "HTMLPopup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "ImageList.h"
#include "PictureContainer.h"
#include "Windows1252.h"

namespace htmlpopup {
namespace {

constexpr int RollupStep = 20;             // pixels per step
constexpr std::uint32_t RollupPause = 50;  // milliseconds before each step
constexpr int RollupRightMargin = 20;      // between the window and the work area's right edge

// The work area of the primary screen stands for the client area of a full-screen
// window: its right and bottom edges in screen coordinates.
QRect WorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
int WorkAreaRight() {
    return WorkArea().x() + WorkArea().width();
}
int WorkAreaBottom() {
    return WorkArea().y() + WorkArea().height();
}

// The window the popup window is owned by: the owner's, when it is a widget.
QWidget* OwnerWindow(TComponent* owner) {
    return dynamic_cast<QWidget*>(owner);
}

std::string JoinLines(const TStrings& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace

THTMLPopup::THTMLPopup(TComponent* owner) : TComponent(owner) {}

THTMLPopup::~THTMLPopup() = default;

TImageList* THTMLPopup::Images() const {
    return images_.Get();
}

void THTMLPopup::SetImages(TImageList* images) {
    images_.Reset(images);
}

TPictureContainer* THTMLPopup::PictureContainer() const {
    return pictureContainer_.Get();
}

void THTMLPopup::SetPictureContainer(TPictureContainer* container) {
    pictureContainer_.Reset(container);
}

void THTMLPopup::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove && component && component == pictureContainer_.Get())
        pictureContainer_.Reset();
    if (operation == opRemove && component && component == images_.Get()) images_.Reset();
    TComponent::Notification(component, operation);
}

THTMLPopupWindow* THTMLPopup::EnsureWindow() {
    if (!window_) {
        // Owned by the popup's owner, so that it outlives the popup; a popup
        // without owner keeps it itself.
        TComponent* windowOwner = Owner() ? Owner() : this;
        window_.Reset(new THTMLPopupWindow(windowOwner));
    }
    return window_.Get();
}

void THTMLPopup::ShowPopup() {
    THTMLPopupWindow& window = *EnsureWindow();
    window.SetVisible(false);
    if (window.parentWidget()) window.setParent(nullptr, window.windowFlags());
    window.SetParentWindow(OwnerWindow(Owner()));
    window.SetText(JoinLines(text_));
    window.SetWidth(PopupWidth);
    window.SetHeight(PopupHeight);
    window.SetLeft(PopupLeft);
    window.SetTop(PopupTop);
    ConfigureWindow(window);
    window.SetVisible(true);
}

void THTMLPopup::ConfigureWindow(THTMLPopupWindow& window) {
    window.SetPictureContainer(PictureContainer());
    window.SetHover(Hover);
    window.SetImages(Images());
    window.SetShadeEnable(ShadeEnable);
    window.SetShadeStartColor(ShadeStartColor);
    window.SetShadeEndColor(ShadeEndColor);
    window.SetShadeDirection(ShadeDirection);
    window.SetShadeSteps(ShadeSteps);
    window.SetFont(font_);
    window.SetBorderSize(BorderSize);
    window.SetColor(Color);
    // The window outlives the popup: the relay looks whether the popup is still
    // there before it calls into it.
    const TComponentRef<THTMLPopup> popup(this);
    window.SetOnAnchorClick([popup](TComponent* sender, const std::string& anchor) {
        if (THTMLPopup* target = popup.Get()) target->WindowAnchorClick(sender, anchor);
    });
}

void THTMLPopup::RollupPopup() {
    PopupTop = WorkAreaBottom();
    PopupLeft = WorkAreaRight() - PopupWidth - RollupRightMargin;
    ShowPopup();
    // Handlers run during the pauses and may destroy the popup or the window (and
    // the tick source with the popup): keep what the loop needs apart.
    const TComponentRef<THTMLPopup> self(this);
    const TComponentRef<THTMLPopupWindow> window = window_;
    const TTickSource tickSource = tickSource_;
    while (window && WorkAreaBottom() < static_cast<long long>(window->Top()) + window->Height()) {
        PauseProcessingEvents(RollupPause, tickSource);
        if (!self || !window) return;
        const int lowest = WorkAreaBottom() - window->Height();
        window->SetTop(std::max(window->Top() - RollupStep, lowest));
    }
}

void THTMLPopup::HidePopup() {
    if (THTMLPopupWindow* window = window_.Get()) window->SetVisible(false);
}

void THTMLPopup::WindowAnchorClick(TComponent* /*Sender*/, const std::string& Anchor) {
    // The handler may destroy the popup (a "close" anchor does): keep the event
    // and the target apart from it, and look whether the popup is still there.
    const TComponentRef<THTMLPopup> self(this);
    if (OnAnchorClick) {
        const TAnchorClickEvent handler = OnAnchorClick;
        handler(this, Anchor);
    }
    if (self) emit linkActivated(Windows1252ToUnicode(Anchor));
}

}  // namespace htmlpopup
