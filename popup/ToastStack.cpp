/*
 * Keeps the toasts of all places in one list and, after each change, works out the slots of the
 * affected place afresh, from the oldest up. The slots go out through the stored functions while
 * the list is being walked, so one that joined or left from there would invalidate the loop.
 */
#include "ToastStack.h"

#include <algorithm>

namespace htmlpopup {

ToastStack& ToastStack::Instance() {
    static ToastStack stack;
    return stack;
}

QRect ToastStack::Place::Area() const {
    if (window) return QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    return screen ? screen->availableGeometry() : QRect();
}

QPoint ToastStack::StartOf(const Place& place, const QSize& size) {
    const QRect available = place.Area();
    return QPoint(available.x() + available.width() - kMargin - size.width(),
                  available.y() + available.height());
}

void ToastStack::Join(const void* toast, const Place& place, const QSize& size,
                      MoveToSlot moveToSlot) {
    // Keeps each key unique: a toast that joins again gives up its old slot and becomes the
    // newest.
    Leave(toast);
    toasts_.push_back(Toast{toast, place, size, std::move(moveToSlot)});
    Restack(place);
}

void ToastStack::Resize(const void* toast, const QSize& size) {
    for (Toast& entry : toasts_) {
        if (entry.Key != toast) continue;
        entry.Size = size;
        Restack(entry.Where);
        return;
    }
}

void ToastStack::Leave(const void* toast) {
    const auto found = std::find_if(toasts_.begin(), toasts_.end(),
                                    [toast](const Toast& entry) { return entry.Key == toast; });
    if (found == toasts_.end()) return;
    // A copy, as erasing invalidates what `found` points to.
    const Place place = found->Where;
    toasts_.erase(found);
    Restack(place);
}

bool ToastStack::Contains(const void* toast) const {
    return std::any_of(toasts_.begin(), toasts_.end(),
                       [toast](const Toast& entry) { return entry.Key == toast; });
}

void ToastStack::Restack(const Place& place) {
    const QRect available = place.Area();
    if (available.isEmpty()) return;
    // With an area from y = 0 to 1080, bottom starts at 1068; a toast 60 high gets top 1008, and
    // the next one ends at 1000.
    int bottom = available.y() + available.height() - kMargin;
    for (const Toast& toast : toasts_) {
        if (!(toast.Where == place)) continue;
        const int top = bottom - toast.Size.height();
        toast.Move(QPoint(available.x() + available.width() - kMargin - toast.Size.width(), top));
        bottom = top - kSpacing;
    }
}

}  // namespace htmlpopup
