// What a screen reader learns of a Popup's window: a notification whose name is
// the popup's text without its tags, with one child per link (role Link, named
// with the link's text, at the link's place on the screen, focused while the
// keyboard's focus frame is on it, with a press action that activates it). The
// window's interface is made by a factory that Qt's accessibility asks for every
// object; it answers for PopupWindow objects only, so the classic popup window
// keeps what Qt gives any widget.
//
// A link's interface holds its window (weakly) and its number only and asks the
// window for the rest, so it stays right when the text changes; it is invalid
// while the text has fewer links, and goes with the window's interface.
#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

#include "PopupWindow.h"

namespace htmlpopup {

class PopupWindowAccessible : public QAccessibleWidget {
public:
    explicit PopupWindowAccessible(PopupWindow* window);
    ~PopupWindowAccessible() override;

    QString text(QAccessible::Text kind) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    PopupWindow* Window() const;

    // The links' interfaces, by number; made when first asked for.
    mutable std::vector<QAccessible::Id> links_;
};

class PopupLinkAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PopupLinkAccessible(PopupWindow* window, int index);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int Index() const { return index_; }

private:
    QPointer<PopupWindow> window_;
    int index_;
};

// Installs the factory, once per process.
void InstallPopupAccessibility();

// Tells assistive technologies that the window's name (its text) changed, and
// with it its links.
void ReportPopupNameChange(PopupWindow& window);

// Tells assistive technologies that the keyboard's focus frame is on link
// `index` of the window (-1: on none).
void ReportLinkFocus(PopupWindow& window, int index);

}  // namespace htmlpopup
