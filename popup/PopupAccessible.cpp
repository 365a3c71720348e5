/*
 * Presents a popup's window to assistive technologies as a notification: the factory wraps a
 * PopupWindow in an adapter, through which the accessible tree reads the view's text and framed
 * link and presses links.
 */
#include "PopupAccessible.h"

#include <memory>

#include "PopupWindow.h"
#include "TextWindowAccessible.h"

namespace htmlpopup {

namespace {

// The popup's window as its accessible tree asks it.
class PopupWindowText : public ShownTextWindow {
public:
    explicit PopupWindowText(PopupWindow& window) : window_(window) {}

    QWidget& Widget() const override { return window_; }
    void ReadShown(const std::function<void(LaidOutText&)>& read) const override {
        window_.View().ReadShown(read);
    }
    int FramedLink() const override { return window_.View().FocusAnchor(); }
    void PressLink(int index) override { window_.View().ActivateLink(index); }

private:
    PopupWindow& window_;
};

QAccessibleInterface* PopupWindowAccessibleFactory(const QString&, QObject* object) {
    if (auto* window = qobject_cast<PopupWindow*>(object))
        return new TextWindowAccessible(std::make_unique<PopupWindowText>(*window),
                                        QAccessible::Notification);
    // Null leaves other objects to the remaining factories Qt asks.
    return nullptr;
}

}  // namespace

void InstallPopupAccessibility() {
    // The initialiser runs on the first call only, so further popups add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(PopupWindowAccessibleFactory);
        return true;
    }();
    (void)installed;
}

void ReportPopupTextChange(PopupWindow& window) {
    ReportShownTextChange(window);
}

void ReportLinkFocus(PopupWindow& window, int index) {
    // The index only gates the report: -1 sends nothing, and 0 or more passes on just the window.
    if (index >= 0) ReportFramedLinkFocus(window);
}

}  // namespace htmlpopup
