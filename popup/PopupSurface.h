// Where a Popup is on the screen: the one seam between the popup and the window
// system. The popup's view (PopupView) paints and answers the mouse and the
// keyboard alike in each; a surface places it, shows and hides it and gives it
// the keyboard. One implementation per window system:
// - PopupWindow, a widget: on X11 a window the window manager leaves alone, on
//   Wayland a popup of its parent's window (placed by the compositor relative
//   to that window);
// - PopupLayerSurface: a toast on a Wayland compositor's layer shell, in the
//   corner of an output.
// Geometries are in Qt's global coordinates: on Wayland those of the screens,
// in which a window is where Qt believes it is.
#pragma once

#include <QRect>

class QScreen;
class QWidget;

namespace htmlpopup {

class PopupSurface {
public:
    virtual ~PopupSurface() = default;

    // The window the popup belongs to (its top-level window is used); none: a
    // popup of its own.
    virtual void SetParentWindow(QWidget* window) = 0;
    // The place and size, whether shown or not.
    virtual void SetGeometry(const QRect& geometry) = 0;
    virtual QRect Geometry() const = 0;
    virtual QScreen* Screen() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    // True when a shown surface follows each new place at once (so that it can
    // slide); false when it has to be shown anew to move.
    virtual bool Slides() const = 0;
    // Gives the popup the keyboard focus.
    virtual void TakeFocus() = 0;
};

}  // namespace htmlpopup
