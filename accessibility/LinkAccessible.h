// What a screen reader learns of one link of a window that shows a laid-out text:
// an object of role Link, named with the text it shows (its target when it shows
// none), described by what it does (LinkDescription: the place it opens, or
// nothing), at its place on the screen, focused while the keyboard's focus frame
// is on it, with a Text interface that reads its text (ShownTextAccess) and a
// press action that activates it. Its target as written is its help text and the
// press action's description.
//
// It holds its window's interface and its number only and asks the window for
// the rest, so it stays right when the text changes; it is invalid while the text
// has fewer links, and goes with the window's interface.
#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>

#include "ShownTextAccess.h"

namespace htmlpopup {

class TextWindowAccessible;

class LinkAccessible : public QAccessibleInterface,
                       public ShownTextAccess,
                       public QAccessibleActionInterface {
public:
    LinkAccessible(TextWindowAccessible& window, int index);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override;
    using ShownTextAccess::text;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& actionName) const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    void ReadPart(const std::function<void(const ShownTextPart&)>& read) const override;
    QWidget* TextWidget() const override;

private:
    TextWindowAccessible& window_;
    int index_;
};

}  // namespace htmlpopup
