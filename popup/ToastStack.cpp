#include "ToastStack.h"

#include <algorithm>

namespace htmlpopup {

ToastStack& ToastStack::Instance() {
    static ToastStack stack;
    return stack;
}

QPoint ToastStack::StartOf(const QScreen& screen, const QSize& size) {
    const QRect available = screen.availableGeometry();
    return QPoint(available.x() + available.width() - kMargin - size.width(),
                  available.y() + available.height());
}

void ToastStack::Join(const void* toast, QScreen* screen, const QSize& size,
                      MoveToSlot moveToSlot) {
    Leave(toast);
    toasts_.push_back(Toast{toast, screen, size, std::move(moveToSlot)});
    Restack(screen);
}

void ToastStack::Resize(const void* toast, const QSize& size) {
    for (Toast& entry : toasts_) {
        if (entry.Key != toast) continue;
        entry.Size = size;
        Restack(entry.Screen);
        return;
    }
}

void ToastStack::Leave(const void* toast) {
    const auto found = std::find_if(toasts_.begin(), toasts_.end(),
                                    [toast](const Toast& entry) { return entry.Key == toast; });
    if (found == toasts_.end()) return;
    const QScreen* screen = found->Screen;
    toasts_.erase(found);
    Restack(screen);
}

bool ToastStack::Contains(const void* toast) const {
    return std::any_of(toasts_.begin(), toasts_.end(),
                       [toast](const Toast& entry) { return entry.Key == toast; });
}

void ToastStack::Restack(const QScreen* screen) {
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    int bottom = available.y() + available.height() - kMargin;
    for (const Toast& toast : toasts_) {
        if (toast.Screen != screen) continue;
        const int top = bottom - toast.Size.height();
        toast.Move(QPoint(available.x() + available.width() - kMargin - toast.Size.width(), top));
        bottom = top - kSpacing;
    }
}

}  // namespace htmlpopup
