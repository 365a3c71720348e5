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

QString PopupWindowAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name) return static_cast<PopupWindow*>(widget())->PlainText();
    return QAccessibleWidget::text(kind);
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
    QAccessibleEvent event(&window, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

}  // namespace htmlpopup
