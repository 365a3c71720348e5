#include "PopupAccessible.h"

namespace htmlpopup {

namespace {

QAccessibleInterface* PopupWindowAccessibleFactory(const QString&, QObject* object) {
    if (auto* window = qobject_cast<PopupWindow*>(object)) return new PopupWindowAccessible(window);
    return nullptr;
}

}  // namespace

PopupWindowAccessible::PopupWindowAccessible(PopupWindow* window)
    : QAccessibleWidget(window, QAccessible::Notification) {}

PopupWindowAccessible::~PopupWindowAccessible() {
    // Qt's cache may have deleted them already, when it goes at the end.
    for (QAccessible::Id id : links_)
        if (QAccessible::accessibleInterface(id)) QAccessible::deleteAccessibleInterface(id);
}

PopupWindow* PopupWindowAccessible::Window() const {
    return static_cast<PopupWindow*>(widget());
}

QString PopupWindowAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name) return Window()->View().PlainText();
    return QAccessibleWidget::text(kind);
}

int PopupWindowAccessible::childCount() const {
    return Window()->View().AnchorCount();
}

QAccessibleInterface* PopupWindowAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    while (static_cast<int>(links_.size()) <= index) {
        auto* link = new PopupLinkAccessible(Window(), static_cast<int>(links_.size()));
        links_.push_back(QAccessible::registerAccessibleInterface(link));
    }
    return QAccessible::accessibleInterface(links_[index]);
}

int PopupWindowAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (size_t i = 0; i < links_.size(); ++i)
        if (QAccessible::accessibleInterface(links_[i]) == child)
            return child->isValid() ? static_cast<int>(i) : -1;
    return -1;
}

QAccessibleInterface* PopupWindowAccessible::childAt(int x, int y) const {
    const QPoint point = Window()->mapFromGlobal(QPoint(x, y));
    const int count = childCount();
    for (int i = 0; i < count; ++i)
        if (Window()->View().LinkAt(i).area.contains(point)) return child(i);
    return nullptr;
}

PopupLinkAccessible::PopupLinkAccessible(PopupWindow* window, int index)
    : window_(window), index_(index) {}

bool PopupLinkAccessible::isValid() const {
    return window_ && index_ < window_->View().AnchorCount();
}

QWindow* PopupLinkAccessible::window() const {
    return window_ ? window_->windowHandle() : nullptr;
}

QAccessibleInterface* PopupLinkAccessible::parent() const {
    return window_ ? QAccessible::queryAccessibleInterface(window_.data()) : nullptr;
}

QString PopupLinkAccessible::text(QAccessible::Text kind) const {
    if (!isValid()) return QString();
    switch (kind) {
        case QAccessible::Name:
            return window_->View().LinkAt(index_).text;
        case QAccessible::Description:
            return window_->View().LinkAt(index_).target;
        default:
            return QString();
    }
}

QRect PopupLinkAccessible::rect() const {
    if (!isValid()) return QRect();
    const QRect inWindow = window_->View().LinkAt(index_).area.boundingRect();
    return QRect(window_->mapToGlobal(inWindow.topLeft()), inWindow.size());
}

QAccessible::State PopupLinkAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    state.linked = true;
    state.focused = window_->View().FocusAnchor() == index_;
    state.invisible = !window_->isVisible();
    return state;
}

void* PopupLinkAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList PopupLinkAccessible::actionNames() const {
    return {pressAction()};
}

void PopupLinkAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction() && isValid()) window_->View().ActivateLink(index_);
}

void InstallPopupAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(PopupWindowAccessibleFactory);
        return true;
    }();
    (void)installed;
}

void ReportPopupNameChange(PopupWindow& window) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent named(&window, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent reordered(&window, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
}

void ReportLinkFocus(PopupWindow& window, int index) {
    if (!QAccessible::isActive() || index < 0) return;
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(&window)->child(index);
    if (!link) return;
    QAccessibleEvent focused(link, QAccessible::Focus);
    QAccessible::updateAccessibility(&focused);
}

}  // namespace htmlpopup
