// The window an htmlpopup::Popup lives in on a desktop whose windows Qt makes:
// a borderless top-level widget that shows the popup's view (PopupView) and
// hands it the mouse and the keyboard. A click into it, or TakeFocus, gives it
// the keyboard focus; when it hides while it has the focus, the window that had
// the focus before gets it back.
//
// On X11 the window is one the window manager does not manage (override-redirect,
// typed as a notification, transient for its parent's window): it appears exactly
// at its place and size, with no frame and no taskbar entry, and showing it
// leaves the focus where it is.
#pragma once

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "PopupView.h"

namespace htmlpopup {

class PopupWindow : public QWidget {
    Q_OBJECT

public:
    PopupWindow();
    ~PopupWindow() override;

    PopupView& View() { return view_; }

    // The window that owns this one (its top-level window is used); none: a
    // window without owner.
    void SetParentWindow(QWidget* window);
    // Gives the window the keyboard focus, remembering the window that had it.
    void TakeFocus();

    // What the view tells, for those who ask the window.
    TRect TextRect() const { return view_.TextRect(); }
    RenderMarkupOutputs Measure(int textWidth) { return view_.Measure(textWidth); }
    QString PlainText() { return view_.PlainText(); }
    int HoverAnchor() const { return view_.HoverAnchor(); }
    int FocusAnchor() const { return view_.FocusAnchor(); }

signals:
    // TakeFocus asked for the keyboard focus.
    void focusTaken();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    PopupView view_;
    QPointer<QWindow> previousFocus_;
};

}  // namespace htmlpopup
