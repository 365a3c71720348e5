/*
 * Turns the seat's raw Wayland events into calls on the registered input targets. Capabilities
 * creates the pointer and keyboard; from then on an enter event picks the current surface, and
 * motion, button and key events, which name no surface, are routed through that remembered surface
 * until a leave or Unregister clears it. Surfaces without a target are dropped at the enter, so
 * what follows for them finds no target either. Keys pass through the keymap state, which needs a
 * keymap event before any key is understood.
 */
#include "WaylandSeat.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <QByteArray>

#include "WaylandConnection.h"
#include "WaylandInputTarget.h"

namespace htmlpopup {

namespace {

constexpr int kDefaultCursorSize = 24;

// An unset or unparsable variable reads as 0, so zero and negative values alike fall back to the
// default.
int CursorSize() {
    const int size = qEnvironmentVariableIntValue("XCURSOR_SIZE");
    return size > 0 ? size : kDefaultCursorSize;
}

// The theme's names for a shape, the freedesktop name first.
std::initializer_list<const char*> CursorNames(Qt::CursorShape shape) {
    // Static because an initializer_list only refers to its array: the copy returned would dangle
    // if the array were local to the call.
    static const std::initializer_list<const char*> hand{"pointer", "hand2", "hand1",
                                                         "pointing_hand"};
    static const std::initializer_list<const char*> arrow{"default", "left_ptr", "arrow"};
    return shape == Qt::PointingHandCursor ? hand : arrow;
}

// Wayland's fixed-point numbers carry 8 fractional bits: a raw 384 becomes 1.5.
QPointF Position(int32_t x, int32_t y) {
    return QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y));
}

}  // namespace

// May run while the connection is still binding its globals, so the reference is only stored here;
// shared memory and compositor are first asked for when a cursor is shown.
WaylandSeat::WaylandSeat(WaylandConnection& connection, wl_seat* seat)
    : connection_(connection), seat_(seat), xkbContext_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
    static const wl_seat_listener listener{&WaylandSeat::Capabilities, &WaylandSeat::Name};
    wl_seat_add_listener(seat_, &listener, this);
}

// The key state and keymap are null until a keymap has compiled.
WaylandSeat::~WaylandSeat() {
    if (keyState_) xkb_state_unref(keyState_);
    if (keymap_) xkb_keymap_unref(keymap_);
    xkb_context_unref(xkbContext_);
}

// The target is not owned: it has to stay alive until Unregister. Registering a surface again
// replaces its target.
void WaylandSeat::Register(wl_surface* surface, WaylandInputTarget* target) {
    targets_[surface] = target;
}

// Forgets the surface without telling the target it lost pointer or focus. Clearing the current
// surfaces keeps later events from reaching a target that may be gone.
void WaylandSeat::Unregister(wl_surface* surface) {
    targets_.erase(surface);
    cursors_.erase(surface);
    if (pointerSurface_ == surface) pointerSurface_ = nullptr;
    if (keyboardSurface_ == surface) keyboardSurface_ = nullptr;
}

WaylandInputTarget* WaylandSeat::TargetOf(wl_surface* surface) const {
    const auto found = targets_.find(surface);
    return found != targets_.end() ? found->second : nullptr;
}

// Remembered even when the pointer is elsewhere; PointerEnter then shows it through ShowCursor.
void WaylandSeat::SetCursor(wl_surface* surface, Qt::CursorShape shape) {
    cursors_[surface] = shape;
    if (surface == pointerSurface_) ShowCursor();
}

void WaylandSeat::ShowCursor() {
    WaylandInputTarget* target = TargetOf(pointerSurface_);
    if (!target || !pointer_) return;
    const int scale = target->Scale();
    // The theme is loaded in buffer pixels, so a surface of another scale needs a reload: size 24
    // at scale 2 loads 48-pixel images. A failed load leaves null and is tried again at the next
    // call.
    if (!cursorTheme_ || cursorThemeScale_ != scale) {
        if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
        const QByteArray theme = qgetenv("XCURSOR_THEME");
        cursorTheme_ = wl_cursor_theme_load(theme.isEmpty() ? nullptr : theme.constData(),
                                            CursorSize() * scale, connection_.Shm());
        cursorThemeScale_ = scale;
    }
    if (!cursorTheme_) return;
    const auto shape = cursors_.find(pointerSurface_);
    wl_cursor* cursor = nullptr;
    // Themes name the same shape differently, so the first name the theme knows wins. A surface
    // with no cursor set gets the arrow.
    for (const char* name :
         CursorNames(shape != cursors_.end() ? shape->second : Qt::ArrowCursor)) {
        cursor = wl_cursor_theme_get_cursor(cursorTheme_, name);
        if (cursor) break;
    }
    if (!cursor || cursor->image_count == 0) return;
    // Only the first frame is used, so an animated cursor stands still. The buffer attached below
    // belongs to the theme and is not destroyed here.
    wl_cursor_image* image = cursor->images[0];
    if (!cursorSurface_) cursorSurface_ = wl_compositor_create_surface(connection_.Compositor());
    wl_surface_set_buffer_scale(cursorSurface_, scale);
    wl_surface_attach(cursorSurface_, wl_cursor_image_get_buffer(image), 0, 0);
    wl_surface_damage(cursorSurface_, 0, 0, image->width, image->height);
    wl_surface_commit(cursorSurface_);
    // The compositor accepts a cursor only with the serial of the latest enter. The hotspot is in
    // surface coordinates, hence the division: 9 buffer pixels at scale 2 give 4.
    wl_pointer_set_cursor(pointer_, enterSerial_, cursorSurface_,
                          static_cast<int32_t>(image->hotspot_x) / scale,
                          static_cast<int32_t>(image->hotspot_y) / scale);
    connection_.Flush();
}

void WaylandSeat::Capabilities(void* data, wl_seat*, uint32_t capabilities) {
    auto* self = static_cast<WaylandSeat*>(data);
    // A capabilities event can come more than once; the null test keeps one pointer and one
    // listener.
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !self->pointer_) {
        static const wl_pointer_listener listener{
            &WaylandSeat::PointerEnter,        &WaylandSeat::PointerLeave,
            &WaylandSeat::PointerMotion,       &WaylandSeat::PointerButton,
            &WaylandSeat::PointerAxis,         &WaylandSeat::PointerFrame,
            &WaylandSeat::PointerAxisSource,   &WaylandSeat::PointerAxisStop,
            &WaylandSeat::PointerAxisDiscrete, &WaylandSeat::PointerAxisValue120};
        self->pointer_ = wl_seat_get_pointer(self->seat_);
        wl_pointer_add_listener(self->pointer_, &listener, self);
    }
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !self->keyboard_) {
        static const wl_keyboard_listener listener{
            &WaylandSeat::KeyboardKeymap,    &WaylandSeat::KeyboardEnter,
            &WaylandSeat::KeyboardLeave,     &WaylandSeat::KeyboardKey,
            &WaylandSeat::KeyboardModifiers, &WaylandSeat::KeyboardRepeatInfo};
        self->keyboard_ = wl_seat_get_keyboard(self->seat_);
        wl_keyboard_add_listener(self->keyboard_, &listener, self);
    }
    self->connection_.Flush();
}

void WaylandSeat::Name(void*, wl_seat*, const char*) {}

void WaylandSeat::PointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface,
                               int32_t x, int32_t y) {
    auto* self = static_cast<WaylandSeat*>(data);
    WaylandInputTarget* target = self->TargetOf(surface);
    if (!target) return;  // one of Qt's
    // Surface and serial are set before ShowCursor, which reads both.
    self->pointerSurface_ = surface;
    self->enterSerial_ = serial;
    self->pointerPosition_ = Position(x, y);
    self->ShowCursor();
    target->PointerEntered(self->pointerPosition_);
}

void WaylandSeat::PointerLeave(void* data, wl_pointer*, uint32_t, wl_surface* surface) {
    auto* self = static_cast<WaylandSeat*>(data);
    // A surface already destroyed on this side arrives as null, which would equal an empty
    // pointerSurface_; the second test rules that out.
    if (surface != self->pointerSurface_ || !surface) return;
    self->pointerSurface_ = nullptr;
    if (WaylandInputTarget* target = self->TargetOf(surface)) target->PointerLeft();
}

void WaylandSeat::PointerMotion(void* data, wl_pointer*, uint32_t, int32_t x, int32_t y) {
    auto* self = static_cast<WaylandSeat*>(data);
    WaylandInputTarget* target = self->TargetOf(self->pointerSurface_);
    if (!target) return;
    self->pointerPosition_ = Position(x, y);
    target->PointerMoved(self->pointerPosition_);
}

void WaylandSeat::PointerButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button,
                                uint32_t state) {
    auto* self = static_cast<WaylandSeat*>(data);
    WaylandInputTarget* target = self->TargetOf(self->pointerSurface_);
    // Button events carry no position, so the last enter or motion supplies it.
    if (!target || button != BTN_LEFT) return;
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
        target->PointerPressed(self->pointerPosition_);
    } else {
        target->PointerReleased(self->pointerPosition_);
    }
}

void WaylandSeat::KeyboardKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd,
                                 uint32_t size) {
    auto* self = static_cast<WaylandSeat*>(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            xkb_keymap* keymap =
                xkb_keymap_new_from_string(self->xkbContext_, static_cast<const char*>(text),
                                           XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
            // The compiled keymap keeps nothing of the text, so the mapping can go at once.
            munmap(text, size);
            // A keymap that fails to compile leaves the previous one in use. A new one starts with
            // no modifiers held until the next modifiers event.
            if (keymap) {
                if (self->keyState_) xkb_state_unref(self->keyState_);
                if (self->keymap_) xkb_keymap_unref(self->keymap_);
                self->keymap_ = keymap;
                self->keyState_ = xkb_state_new(keymap);
            }
        }
    }
    // The descriptor is this client's to close, whatever the format or outcome.
    close(fd);
}

void WaylandSeat::KeyboardEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface,
                                wl_array*) {
    auto* self = static_cast<WaylandSeat*>(data);
    WaylandInputTarget* target = self->TargetOf(surface);
    if (!target) return;
    self->keyboardSurface_ = surface;
    target->KeyboardEntered();
}

void WaylandSeat::KeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface* surface) {
    auto* self = static_cast<WaylandSeat*>(data);
    if (surface != self->keyboardSurface_ || !surface) return;
    // Cleared before the target is told, so a call back into the seat already sees no focus.
    self->keyboardSurface_ = nullptr;
    if (WaylandInputTarget* target = self->TargetOf(surface)) target->KeyboardLeft();
}

void WaylandSeat::KeyboardKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key,
                              uint32_t state) {
    auto* self = static_cast<WaylandSeat*>(data);
    WaylandInputTarget* target = self->TargetOf(self->keyboardSurface_);
    // Only presses count, and repeat information is ignored: a held key gives one KeyPressed.
    if (!target || state != WL_KEYBOARD_KEY_STATE_PRESSED) return;
    const Qt::Key qtKey = self->QtKey(key);
    if (qtKey != Qt::Key(0)) target->KeyPressed(qtKey);
}

void WaylandSeat::KeyboardModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed,
                                    uint32_t latched, uint32_t locked, uint32_t group) {
    auto* self = static_cast<WaylandSeat*>(data);
    // The compositor sends complete masks, which replace the old ones. The layout arrives as one
    // effective group, passed as the locked layout with the other two at 0.
    if (self->keyState_)
        xkb_state_update_mask(self->keyState_, depressed, latched, locked, 0, 0, group);
}

Qt::Key WaylandSeat::QtKey(uint32_t key) const {
    if (!keyState_) return Qt::Key(0);
    // Wayland's key codes are the kernel's; XKB's are 8 higher.
    const xkb_keysym_t symbol = xkb_state_key_get_one_sym(keyState_, key + 8);
    // The query returns -1 for a keymap without Shift, hence the comparison with 0.
    const bool shift =
        xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0;
    switch (symbol) {
        case XKB_KEY_Tab:
            return shift ? Qt::Key_Backtab : Qt::Key_Tab;
        // Many layouts already turn Shift+Tab into this symbol, others leave a plain Tab with
        // Shift active; both end as Backtab.
        case XKB_KEY_ISO_Left_Tab:
            return Qt::Key_Backtab;
        case XKB_KEY_Return:
            return Qt::Key_Return;
        case XKB_KEY_KP_Enter:
            return Qt::Key_Enter;
        case XKB_KEY_space:
            return Qt::Key_Space;
        case XKB_KEY_Escape:
            return Qt::Key_Escape;
        default:
            return Qt::Key(0);
    }
}

}  // namespace htmlpopup
