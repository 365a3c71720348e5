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
//
// On Wayland it is a tool tip of its parent's window, which Qt makes a popup of
// that window (xdg_popup): the compositor places it relative to the parent,
// where its global place puts it, frameless and without the focus, and it moves
// only when shown anew. As the compositor never gives it the keyboard, a click
// or TakeFocus lends it the application's (KeyboardLoan) until it hides, until a
// click elsewhere or until the application loses the focus.
#pragma once

#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "PopupSurface.h"
#include "PopupView.h"

namespace htmlpopup {

class KeyboardLoan;

class PopupWindow : public QWidget, public PopupSurface {
    Q_OBJECT

public:
    PopupWindow();
    ~PopupWindow() override;

    PopupView& View() { return view_; }

    // The window that owns this one (its top-level window is used); none: a
    // window without owner.
    void SetParentWindow(QWidget* window) override;
    // Gives the window the keyboard focus, remembering the window that had it.
    void TakeFocus() override;

    void SetGeometry(const QRect& geometry) override;
    QRect Geometry() const override { return geometry(); }
    QScreen* Screen() const override { return screen(); }
    void Show() override { show(); }
    void Hide() override { hide(); }
    bool IsVisible() const override { return isVisible(); }
    bool Slides() const override { return !loan_; }

    // What the view tells, for those who ask the window.
    TRect TextRect() const { return view_.TextRect(); }
    RenderMarkupOutputs Measure(int textWidth) { return view_.Measure(textWidth); }
    QString PlainText() { return view_.PlainText(); }
    int HoverAnchor() const { return view_.HoverAnchor(); }
    int FocusAnchor() const { return view_.FocusAnchor(); }

signals:
    // TakeFocus asked for the keyboard focus.
    void focusTaken();
    // The keyboard lent on Wayland went back to the application's window.
    void keyboardReturned();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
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
    std::unique_ptr<KeyboardLoan> loan_;  // on Wayland
};

}  // namespace htmlpopup
