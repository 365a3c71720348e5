// The seat's pointer and keyboard for the library's own surfaces: it hands their
// events to the surface they are on (the WaylandInputTarget registered for it)
// and ignores Qt's surfaces, which Qt's own pointer and keyboard serve. The
// cursor over a surface is one of the cursor theme's (libwayland-cursor),
// XCURSOR_THEME and XCURSOR_SIZE as the desktop sets them; keys are read through
// the keymap the compositor sends (xkbcommon), and the keys a popup answers are
// given as Qt's keys: Tab, Shift+Tab (Backtab), Return, Enter, Space, Escape.
#pragma once

#include <QPointF>
#include <Qt>
#include <cstdint>
#include <map>

struct wl_array;
struct wl_cursor_theme;
struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_surface;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace htmlpopup {

class WaylandConnection;
class WaylandInputTarget;

class WaylandSeat {
public:
    WaylandSeat(WaylandConnection& connection, wl_seat* seat);
    ~WaylandSeat();
    WaylandSeat(const WaylandSeat&) = delete;
    WaylandSeat& operator=(const WaylandSeat&) = delete;

    // The surface's input goes to `target` until Unregister.
    void Register(wl_surface* surface, WaylandInputTarget* target);
    void Unregister(wl_surface* surface);

    // The cursor shown while the pointer is over `surface`.
    void SetCursor(wl_surface* surface, Qt::CursorShape shape);

private:
    static void Capabilities(void* data, wl_seat* seat, uint32_t capabilities);
    static void Name(void* data, wl_seat* seat, const char* name);

    static void PointerEnter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface* surface,
                             int32_t x, int32_t y);
    static void PointerLeave(void* data, wl_pointer* pointer, uint32_t serial, wl_surface* surface);
    static void PointerMotion(void* data, wl_pointer* pointer, uint32_t time, int32_t x, int32_t y);
    static void PointerButton(void* data, wl_pointer* pointer, uint32_t serial, uint32_t time,
                              uint32_t button, uint32_t state);
    static void PointerAxis(void*, wl_pointer*, uint32_t, uint32_t, int32_t) {}
    static void PointerFrame(void*, wl_pointer*) {}
    static void PointerAxisSource(void*, wl_pointer*, uint32_t) {}
    static void PointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
    static void PointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
    static void PointerAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}

    static void KeyboardKeymap(void* data, wl_keyboard* keyboard, uint32_t format, int32_t fd,
                               uint32_t size);
    static void KeyboardEnter(void* data, wl_keyboard* keyboard, uint32_t serial,
                              wl_surface* surface, wl_array* keys);
    static void KeyboardLeave(void* data, wl_keyboard* keyboard, uint32_t serial,
                              wl_surface* surface);
    static void KeyboardKey(void* data, wl_keyboard* keyboard, uint32_t serial, uint32_t time,
                            uint32_t key, uint32_t state);
    static void KeyboardModifiers(void* data, wl_keyboard* keyboard, uint32_t serial,
                                  uint32_t depressed, uint32_t latched, uint32_t locked,
                                  uint32_t group);
    static void KeyboardRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

    WaylandInputTarget* TargetOf(wl_surface* surface) const;
    void ShowCursor();
    // The Qt key of a key press, or 0 for one a popup does not answer.
    Qt::Key QtKey(uint32_t key) const;

    WaylandConnection& connection_;
    wl_seat* seat_;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    std::map<wl_surface*, WaylandInputTarget*> targets_;

    wl_surface* pointerSurface_ = nullptr;  // ours, under the pointer
    uint32_t enterSerial_ = 0;
    QPointF pointerPosition_;
    std::map<wl_surface*, Qt::CursorShape> cursors_;
    wl_surface* cursorSurface_ = nullptr;
    wl_cursor_theme* cursorTheme_ = nullptr;
    int cursorThemeScale_ = 0;

    wl_surface* keyboardSurface_ = nullptr;  // ours, with the keyboard focus
    xkb_context* xkbContext_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* keyState_ = nullptr;
};

}  // namespace htmlpopup
