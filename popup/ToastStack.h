// The toasts shown on each screen, stacked upwards from the bottom right corner of
// the screen's available geometry, oldest at the bottom. A toast that joins is
// given the slot above the others; when one leaves or changes its height, those
// above it are given their new slots, so the stack closes up. A toast is told its
// slot through the function it joined with and moves there itself (it slides).
#pragma once

#include <QPoint>
#include <QPointer>
#include <QScreen>
#include <QSize>
#include <functional>
#include <vector>

namespace htmlpopup {

class ToastStack {
public:
    // Called with the top left corner of the toast's slot; it must not change the
    // stack.
    using MoveToSlot = std::function<void(const QPoint& topLeft)>;

    // Pixels between a toast and the available geometry's right and bottom edges,
    // and between two toasts.
    static constexpr int kMargin = 12;
    static constexpr int kSpacing = 8;

    // The one stack of the application.
    static ToastStack& Instance();

    // Where a toast of `size` starts its slide on `screen`: right-aligned with the
    // slots, its top edge on the bottom of the available geometry.
    static QPoint StartOf(const QScreen& screen, const QSize& size);

    // `toast` (any address that names it until it leaves) joins the top of the
    // stack on `screen`; every toast of that screen is then told its slot.
    void Join(const void* toast, QScreen* screen, const QSize& size, MoveToSlot moveToSlot);
    // The toast has a new size: the toasts of its screen are told their slots.
    void Resize(const void* toast, const QSize& size);
    // The toast leaves; the others of its screen are told their slots. A toast
    // that is not in the stack is ignored.
    void Leave(const void* toast);
    bool Contains(const void* toast) const;

private:
    struct Toast {
        const void* Key;
        QPointer<QScreen> Screen;
        QSize Size;
        MoveToSlot Move;
    };

    void Restack(const QScreen* screen);

    std::vector<Toast> toasts_;  // oldest first
};

}  // namespace htmlpopup
