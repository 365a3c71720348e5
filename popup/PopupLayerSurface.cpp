/*
 * Joins a popup's view to a layer surface. The view's repaint and cursor requests go to the layer,
 * while pointer and key events come in through the input overrides and go on to the view. The
 * geometry is kept in global coordinates and turned into right and bottom margins when it is
 * handed to the layer. keyboard_ records whether the surface holds the keyboard, so that Hide
 * reports its return only then.
 */
#include "PopupLayerSurface.h"

#include <QPainter>
#include <cmath>

#include "PopupView.h"
#include "PopupWindow.h"
#include "WaylandConnection.h"

namespace htmlpopup {

// The layer shell, compositor and shared memory are all needed; if one is missing the answer is
// null. The window becomes the QObject parent and so deletes the surface.
PopupLayerSurface* PopupLayerSurface::Make(PopupWindow& window) {
    WaylandConnection* connection = WaylandConnection::Instance();
    if (!connection || !connection->LayerShell() || !connection->Compositor() || !connection->Shm())
        return nullptr;
    return new PopupLayerSurface(*connection, window.View(), &window);
}

PopupLayerSurface::PopupLayerSurface(WaylandConnection& connection, PopupView& view,
                                     QObject* parent)
    : QObject(parent), view_(view), layer_(connection, *this, [this](QPainter& painter) {
          // The resolution is set before painting because the view sizes its fonts by it. Without
          // a screen the view keeps its last values.
          if (const QScreen* screen = layer_.Screen())
              view_.SetPixelsPerInch(static_cast<int>(std::lround(screen->logicalDotsPerInchX())),
                                     static_cast<int>(std::lround(screen->logicalDotsPerInchY())));
          view_.Paint(painter, QRect(QPoint(0, 0), view_.Size()));
      }) {
    connect(&view_, &PopupView::repaintRequested, this, [this] {
        if (layer_.IsVisible()) layer_.Update();
    });
    connect(&view_, &PopupView::cursorChanged, this,
            [this](Qt::CursorShape shape) { layer_.SetCursor(shape); });
    connect(&layer_, &LayerSurface::closed, this, [this] {
        keyboard_ = false;
        emit closed();
    });
}

PopupLayerSurface::~PopupLayerSurface() = default;

// A screen at x 0, 1920 wide, and a popup at x 1500, 400 wide, give 1920 - 1900 = 20.
int PopupLayerSurface::RightMargin() const {
    if (!screen_) return 0;
    const QRect screen = screen_->geometry();
    return screen.x() + screen.width() - (geometry_.x() + geometry_.width());
}

int PopupLayerSurface::BottomMargin() const {
    if (!screen_) return 0;
    const QRect screen = screen_->geometry();
    return screen.y() + screen.height() - (geometry_.y() + geometry_.height());
}

// While hidden, only the geometry and the view's size are kept; Show passes them to the layer.
void PopupLayerSurface::SetGeometry(const QRect& geometry) {
    geometry_ = geometry;
    if (view_.Size() != geometry.size()) view_.SetSize(geometry.size());
    if (!layer_.IsVisible()) return;
    layer_.SetSize(geometry.size());
    layer_.SetMargins(RightMargin(), BottomMargin());
}

void PopupLayerSurface::Show() {
    if (layer_.IsVisible()) return;
    view_.SetSize(geometry_.size());
    layer_.Show(onItsOutput_ ? screen_.data() : nullptr, geometry_.size(), RightMargin(),
                BottomMargin());
}

void PopupLayerSurface::Hide() {
    if (!layer_.IsVisible()) return;
    layer_.Hide();
    view_.MouseLeft();
    if (keyboard_) {
        // Cleared before the signal, so that a slot calling Hide again cannot report the return
        // twice.
        keyboard_ = false;
        emit keyboardReturned();
    }
}

void PopupLayerSurface::TakeFocus() {
    layer_.RequestKeyboard();
    emit focusTaken();
}

void PopupLayerSurface::PointerEntered(const QPointF& position) {
    emit pointerEntered();
    view_.MouseMoved(position.toPoint());
}

void PopupLayerSurface::PointerMoved(const QPointF& position) {
    view_.MouseMoved(position.toPoint());
}

void PopupLayerSurface::PointerLeft() {
    view_.MouseLeft();
    emit pointerLeft();
}

void PopupLayerSurface::PointerPressed(const QPointF& position) {
    TakeFocus();
    view_.MousePressed(position.toPoint());
}

void PopupLayerSurface::PointerReleased(const QPointF& position) {
    view_.MouseReleased(position.toPoint());
}

void PopupLayerSurface::KeyboardEntered() {
    keyboard_ = true;
    layer_.KeyboardArrived();
}

void PopupLayerSurface::KeyboardLeft() {
    keyboard_ = false;
    layer_.ReleaseKeyboard();
    emit keyboardReturned();
}

void PopupLayerSurface::KeyPressed(Qt::Key key) {
    // The view's KeyPressed does not take Tab, so it is turned into a focus move here; Qt reports
    // Shift+Tab as Backtab.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        view_.MoveFocus(key == Qt::Key_Tab);
        return;
    }
    view_.KeyPressed(key);
}

}  // namespace htmlpopup
