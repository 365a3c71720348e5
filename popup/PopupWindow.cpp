#include "PopupWindow.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "KeyboardLoan.h"
#include "PopupAccessible.h"

namespace htmlpopup {

namespace {

// A window the window manager leaves alone (X11 override-redirect): it is neither
// framed, nor moved, nor kept on screen, nor listed in a taskbar. Showing it
// never activates it; a click or TakeFocus gives it the focus.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint;
// A popup of its parent's window, without a grab (so without the focus).
constexpr Qt::WindowFlags kWaylandFlags = Qt::ToolTip | Qt::FramelessWindowHint;

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

PopupWindow::PopupWindow() : QWidget(nullptr, OnWayland() ? kWaylandFlags : kWindowFlags) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The type is given to the native window, so that has to exist first.
    create();
    if (OnWayland()) {
        loan_ = std::make_unique<KeyboardLoan>(*this);
        connect(loan_.get(), &KeyboardLoan::ended, this, &PopupWindow::keyboardReturned);
    } else {
        setAttribute(Qt::WA_X11NetWmWindowTypeNotification);
    }
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    view_.SetSize(size());
    view_.SetPixelsPerInch(logicalDpiX(), logicalDpiY());
    connect(&view_, &PopupView::repaintRequested, this,
            [this](const QRegion& region) { update(region); });
    connect(&view_, &PopupView::cursorChanged, this,
            [this](Qt::CursorShape shape) { setCursor(shape); });
    connect(&view_, &PopupView::focusMoved, this,
            [this](int index) { ReportLinkFocus(*this, index); });
}

PopupWindow::~PopupWindow() = default;

void PopupWindow::SetParentWindow(QWidget* window) {
    QWindow* owner = nullptr;
    if (window) {
        QWidget* top = window->window();
        if (!top->windowHandle()) top->winId();  // its native window, to be owned by
        owner = top->windowHandle();
    }
    windowHandle()->setTransientParent(owner);
}

void PopupWindow::SetGeometry(const QRect& rect) {
    if (rect == geometry()) return;
    // A shown Wayland popup keeps its place until it is shown again.
    const bool again = loan_ && isVisible() && rect.topLeft() != pos();
    if (again) hide();
    setGeometry(rect);
    if (again) show();
}

void PopupWindow::TakeFocus() {
    if (loan_) {
        loan_->Begin();
        emit focusTaken();
        return;
    }
    QWindow* active = QGuiApplication::focusWindow();
    if (active && active != windowHandle()) previousFocus_ = active;
    windowHandle()->requestActivate();
    emit focusTaken();
}

void PopupWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    view_.SetPixelsPerInch(logicalDpiX(), logicalDpiY());
    view_.Paint(painter, event->rect());
}

void PopupWindow::resizeEvent(QResizeEvent* event) {
    view_.SetSize(event->size());
}

void PopupWindow::enterEvent(QEnterEvent* event) {
    // Where the pointer comes onto a link without moving on it (a window shown
    // under it, a Wayland popup entered), it is over the link all the same.
    view_.MouseMoved(event->position().toPoint());
}

void PopupWindow::mouseMoveEvent(QMouseEvent* event) {
    view_.MouseMoved(event->position().toPoint());
}

void PopupWindow::leaveEvent(QEvent*) {
    view_.MouseLeft();
}

void PopupWindow::mousePressEvent(QMouseEvent* event) {
    TakeFocus();
    if (event->button() == Qt::LeftButton) view_.MousePressed(event->position().toPoint());
}

void PopupWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) view_.MouseReleased(event->position().toPoint());
}

void PopupWindow::keyPressEvent(QKeyEvent* event) {
    if (!view_.KeyPressed(event->key())) QWidget::keyPressEvent(event);
}

bool PopupWindow::focusNextPrevChild(bool next) {
    view_.MoveFocus(next);
    return true;
}

void PopupWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (loan_) loan_->End();
    if (previousFocus_ && QGuiApplication::focusWindow() == windowHandle())
        previousFocus_->requestActivate();
    previousFocus_.clear();
}

}  // namespace htmlpopup
