// What a screen reader learns of a Popup's window: a notification whose name is
// the popup's text without its tags. The interface is made by a factory that
// Qt's accessibility asks for every object; it answers for PopupWindow objects
// only, so the classic popup window keeps what Qt gives any widget.
#pragma once

#include <QAccessibleWidget>

#include "PopupWindow.h"

namespace htmlpopup {

class PopupWindowAccessible : public QAccessibleWidget {
public:
    explicit PopupWindowAccessible(PopupWindow* window);

    QString text(QAccessible::Text kind) const override;
};

// Installs the factory, once per process.
void InstallPopupAccessibility();

// Tells assistive technologies that the window's name (its text) changed.
void ReportPopupNameChange(PopupWindow& window);

}  // namespace htmlpopup
