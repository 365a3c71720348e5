// What a surface of the library's own Wayland client is told of the seat's
// pointer and keyboard (WaylandSeat): positions are in the surface's own
// coordinates (logical pixels), keys as Qt's keys.
#pragma once

#include <QPointF>
#include <Qt>

namespace htmlpopup {

class WaylandInputTarget {
public:
    virtual ~WaylandInputTarget() = default;

    virtual void PointerEntered(const QPointF& position) = 0;
    virtual void PointerMoved(const QPointF& position) = 0;
    virtual void PointerLeft() = 0;
    virtual void PointerPressed(const QPointF& position) = 0;
    virtual void PointerReleased(const QPointF& position) = 0;
    virtual void KeyboardEntered() = 0;
    virtual void KeyboardLeft() = 0;
    virtual void KeyPressed(Qt::Key key) = 0;
    // The surface's buffer scale, for the cursor shown over it.
    virtual int Scale() const = 0;
};

}  // namespace htmlpopup
