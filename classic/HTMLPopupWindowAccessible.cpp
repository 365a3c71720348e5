/*
 * Connects the classic popup window to Qt's accessibility. The factory wraps a window in an
 * adapter, and the accessible tree reads the text, asks for the framed link and presses links
 * through it.
 */
#include "HTMLPopupWindowAccessible.h"

#include <memory>

#include "ErrorReporting.h"
#include "HTMLPopupWindow.h"
#include "TextWindowAccessible.h"

namespace htmlpopup {

namespace {

// The classic popup window as its accessible tree asks it.
class ClassicWindowText : public ShownTextWindow {
public:
    explicit ClassicWindowText(THTMLPopupWindow& window) : window_(window) {}

    QWidget& Widget() const override { return window_; }
    void ReadShown(const std::function<void(LaidOutText&)>& read) const override {
        window_.ReadLaidOut(read);
    }
    int FramedLink() const override { return window_.FocusAnchor(); }
    void PressLink(int index) override {
        THTMLPopupWindow& window = window_;
        // PressAnchor passes failures to its caller, so a press runs under RunGuarded instead of
        // throwing into the accessibility code.
        RunGuarded([&] { window.PressAnchor(index); });
    }

private:
    // Not owned: the adapter must not be used once the window is gone.
    THTMLPopupWindow& window_;
};

QAccessibleInterface* ClassicWindowAccessibleFactory(const QString&, QObject* object) {
    if (auto* window = qobject_cast<THTMLPopupWindow*>(object))
        return new TextWindowAccessible(std::make_unique<ClassicWindowText>(*window),
                                        QAccessible::Notification);
    // Null lets Qt ask its other factories about the object.
    return nullptr;
}

}  // namespace

void InstallClassicAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(ClassicWindowAccessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace htmlpopup
