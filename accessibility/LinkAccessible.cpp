/*
 * Answers accessibility queries about one link by asking the window's interface afresh, so nothing
 * here needs updating when the text changes. Questions about the link's text, place, state or
 * press action go through isValid first, because the window or the link may have gone since the
 * object was handed out. Text reading comes from ShownTextAccess, which calls back into ReadPart
 * and TextWidget.
 */
#include "LinkAccessible.h"

#include <QWidget>

#include "LaidOutText.h"
#include "LinkDescription.h"
#include "ShownTextPart.h"
#include "TextWindowAccessible.h"

namespace htmlpopup {

LinkAccessible::LinkAccessible(TextWindowAccessible& window, int index)
    : window_(window), index_(index) {}

bool LinkAccessible::isValid() const {
    // The order matters: childCount reads the window's text, so it must not run once the window is
    // gone. With three links, number 2 is valid and number 3 is not.
    return window_.isValid() && index_ < window_.childCount();
}

QWindow* LinkAccessible::window() const {
    return window_.window();
}

QAccessibleInterface* LinkAccessible::parent() const {
    return &window_;
}

QWidget* LinkAccessible::TextWidget() const {
    return window_.isValid() ? &window_.Window().Widget() : nullptr;
}

void LinkAccessible::ReadPart(const std::function<void(const ShownTextPart&)>& read) const {
    if (!isValid()) return;
    window_.Window().ReadShown(
        [&](LaidOutText& laidOut) { read(ShownTextPart::OfAnchor(laidOut, index_)); });
}

QString LinkAccessible::text(QAccessible::Text kind) const {
    if (!isValid()) return QString();
    switch (kind) {
        case QAccessible::Name:
            return window_.LinkAt(index_).name;
        case QAccessible::Description:
            return LinkDescription(window_.LinkAt(index_).target);
        case QAccessible::Help:
            return window_.LinkAt(index_).target;
        default:
            return QString();
    }
}

QRect LinkAccessible::rect() const {
    if (!isValid()) return QRect();
    // The area is in the window's coordinates; moving its top left corner is enough, as the size
    // stays the same.
    const QRect inWindow = window_.LinkAt(index_).area;
    return QRect(window_.Window().Widget().mapToGlobal(inWindow.topLeft()), inWindow.size());
}

QAccessible::State LinkAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        // The lines below reach into the widget, so an invalid link must return here.
        state.invalid = true;
        return state;
    }
    const QWidget* widget = &window_.Window().Widget();
    state.focusable = widget->focusPolicy() != Qt::NoFocus;
    state.linked = true;
    state.focused = window_.Window().FramedLink() == index_;
    state.invisible = !widget->isVisible();
    return state;
}

void* LinkAccessible::interface_cast(QAccessible::InterfaceType type) {
    switch (type) {
        case QAccessible::ActionInterface:
            // The result travels as void*, so the cast must pick the right base first: the bases
            // lie at different addresses within the object.
            return static_cast<QAccessibleActionInterface*>(this);
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        default:
            return nullptr;
    }
}

QStringList LinkAccessible::actionNames() const {
    return {pressAction()};
}

QString LinkAccessible::localizedActionDescription(const QString& actionName) const {
    if (actionName == pressAction() && isValid()) return window_.LinkAt(index_).target;
    return QAccessibleActionInterface::localizedActionDescription(actionName);
}

void LinkAccessible::doAction(const QString& actionName) {
    // The window, and with it this interface, may go while the link is activated.
    if (actionName == pressAction() && isValid()) window_.Window().PressLink(index_);
}

}  // namespace htmlpopup
