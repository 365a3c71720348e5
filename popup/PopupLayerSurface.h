// A toast on a Wayland compositor's layer shell: the popup's view shown in a
// layer surface of the library's own (LayerSurface) on the output of a screen,
// in its bottom right corner; its place in Qt's global coordinates is turned
// into margins from the screen's right and bottom edges, which the compositor
// counts from the panels' edges. It paints the view at the output's scale,
// hands it the surface's pointer and keyboard, and shows the view's cursor.
// It takes no keyboard until clicked or TakeFocus, and gives it back when it
// hides or the compositor takes it away.
#pragma once

#include <QObject>
#include <QPointer>
#include <QScreen>

#include "LayerSurface.h"
#include "PopupSurface.h"
#include "WaylandInputTarget.h"

namespace htmlpopup {

class PopupView;
class PopupWindow;
class WaylandConnection;

class PopupLayerSurface : public QObject, public PopupSurface, public WaylandInputTarget {
    Q_OBJECT

public:
    // A layer surface for the view of `window`, which owns it (it lives as long
    // as the view); null where the compositor has no layer shell.
    static PopupLayerSurface* Make(PopupWindow& window);
    PopupLayerSurface(WaylandConnection& connection, PopupView& view, QObject* parent);
    ~PopupLayerSurface() override;

    // The screen whose corner it shows in; on its output when `onItsOutput`,
    // else on the output the compositor chooses.
    void SetScreen(QScreen* screen, bool onItsOutput) {
        screen_ = screen;
        onItsOutput_ = onItsOutput;
    }

    void SetParentWindow(QWidget*) override {}
    void SetGeometry(const QRect& geometry) override;
    QRect Geometry() const override { return geometry_; }
    QScreen* Screen() const override { return screen_; }
    void Show() override;
    void Hide() override;
    bool IsVisible() const override { return layer_.IsVisible(); }
    bool Slides() const override { return true; }
    void TakeFocus() override;

signals:
    void pointerEntered();
    void pointerLeft();
    void focusTaken();
    void keyboardReturned();
    // The compositor closed the surface: it is hidden.
    void closed();

private:
    void PointerEntered(const QPointF& position) override;
    void PointerMoved(const QPointF& position) override;
    void PointerLeft() override;
    void PointerPressed(const QPointF& position) override;
    void PointerReleased(const QPointF& position) override;
    void KeyboardEntered() override;
    void KeyboardLeft() override;
    void KeyPressed(Qt::Key key) override;
    int Scale() const override { return layer_.Scale(); }

    // The margins from the screen's right and bottom edges.
    int RightMargin() const;
    int BottomMargin() const;

    PopupView& view_;
    LayerSurface layer_;
    QPointer<QScreen> screen_;
    bool onItsOutput_ = true;
    QRect geometry_;
    bool keyboard_ = false;
};

}  // namespace htmlpopup
