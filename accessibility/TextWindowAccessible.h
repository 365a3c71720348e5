// What a screen reader learns of a window that shows a laid-out text (the Qt
// popup's, the classic popup's): an object of the window's role (a notification)
// named with the text as shown (without the line breaks around it), whose Text
// interface reads that text (ShownTextAccess), with one child per link
// (LinkAccessible). While a link has the keyboard's focus frame, that link is the
// focused object and the window is not; the link is reported focused whenever the
// frame moves, and again once the window has got the focus, after Qt has reported
// the window itself.
//
// It asks the window for everything (ShownTextWindow), so it stays right when the
// text changes; ReportShownTextChange tells the clients of such a change. The
// links' interfaces are made when first asked for, hold this interface and their
// number, and go with it.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

#include "ShownTextAccess.h"
#include "ShownTextWindow.h"

namespace htmlpopup {

class TextWindowAccessible : public QAccessibleWidget, public ShownTextAccess {
public:
    TextWindowAccessible(std::unique_ptr<ShownTextWindow> window, QAccessible::Role role);
    ~TextWindowAccessible() override;

    QString text(QAccessible::Text kind) const override;
    using ShownTextAccess::text;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    ShownTextWindow& Window() const { return *window_; }

    // Link `index` (from 0) as the window shows it now: what it reads (its target
    // when it shows no text), its target, and the rectangle around all it draws, in
    // the window's coordinates; all empty when there is no such link.
    struct Link {
        QString name;
        QString target;
        QRect area;
    };
    Link LinkAt(int index) const;

    // Tells assistive technologies that the framed link (if any) has the focus.
    void ReportFramedLink();
    // Tells them what changed since they were last told the text: the name, the
    // text (removed and inserted), the links' names and the links added, and the
    // framed link, which may be another one now.
    void ReportTextChange();

protected:
    void ReadPart(const std::function<void(const ShownTextPart&)>& read) const override;
    QWidget* TextWidget() const override;

private:
    class FocusFollower;

    std::unique_ptr<ShownTextWindow> window_;
    std::unique_ptr<FocusFollower> follower_;
    // The links' interfaces, by number; made when first asked for.
    mutable std::vector<QAccessible::Id> links_;
    // The text and the number of links as assistive technologies last read them.
    mutable QString toldText_;
    mutable int toldLinks_ = 0;
};

// The window's interface made by one of the rooms' factories; none for any other.
TextWindowAccessible* TextWindowAccessibleOf(QWidget& window);

// Tells assistive technologies, while they listen, that the window's text changed
// (TextWindowAccessible::ReportTextChange).
void ReportShownTextChange(QWidget& window);

// Tells them, while they listen, that the link framed in the window has the focus.
void ReportFramedLinkFocus(QWidget& window);

}  // namespace htmlpopup
