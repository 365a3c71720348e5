// The toasts shown on each screen, stacked upwards from the bottom right corner of
// the screen's available geometry, oldest at the bottom; or, where toasts cannot
// be placed on the screen (a Wayland compositor without a layer shell), inside
// a window, from the bottom right corner of that window. A toast that joins is
// given the slot above the others; when one leaves or changes its height, those
// above it are given their new slots, so the stack closes up. A toast is told its
// slot through the function it joined with and moves there itself (it slides).
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>
#include <functional>
#include <vector>

namespace htmlpopup {

class ToastStack {
public:
    // Where toasts stack: inside `window` when there is one, else on `screen`.
    struct Place {
        QPointer<QScreen> screen;
        QPointer<QWidget> window;

        // The rectangle the toasts stack in, in global coordinates; empty when
        // the screen or window has gone.
        QRect Area() const;
        bool operator==(const Place& other) const {
            return screen == other.screen && window == other.window;
        }
    };

    // Called with the top left corner of the toast's slot; it must not change the
    // stack.
    using MoveToSlot = std::function<void(const QPoint& topLeft)>;

    // Pixels between a toast and the available geometry's right and bottom edges,
    // and between two toasts.
    static constexpr int kMargin = 12;
    static constexpr int kSpacing = 8;

    // The one stack of the application.
    static ToastStack& Instance();

    // Where a toast of `size` starts its slide in `place`: right-aligned with the
    // slots, its top edge on the bottom of the place's area.
    static QPoint StartOf(const Place& place, const QSize& size);

    // `toast` (any address that names it until it leaves) joins the top of the
    // stack in `place`; every toast there is then told its slot.
    void Join(const void* toast, const Place& place, const QSize& size, MoveToSlot moveToSlot);
    // The toast has a new size: the toasts of its place are told their slots.
    void Resize(const void* toast, const QSize& size);
    // The toast leaves; the others of its place are told their slots. A toast
    // that is not in the stack is ignored.
    void Leave(const void* toast);
    bool Contains(const void* toast) const;

private:
    struct Toast {
        const void* Key;
        Place Where;
        QSize Size;
        MoveToSlot Move;
    };

    void Restack(const Place& place);

    std::vector<Toast> toasts_;  // oldest first
};

}  // namespace htmlpopup
