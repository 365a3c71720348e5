// The library's own Wayland client, on the connection Qt's wayland platform
// already holds (its native interface gives the wl_display): the globals its
// surfaces need (compositor, shared memory, seat, layer shell), bound once, and
// the outputs of Qt's screens. Qt dispatches the default event queue on the
// main thread, so the events of these objects arrive there, between Qt's own.
//
// Instance() is null off the wayland platform. Everything here is used on the
// main thread only.
#pragma once

#include <cstdint>
#include <memory>

class QScreen;
struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_shm;
struct zwlr_layer_shell_v1;

namespace htmlpopup {

class WaylandSeat;

class WaylandConnection {
public:
    // The connection of the application's wayland platform, bound at the first
    // call; null on any other platform.
    static WaylandConnection* Instance();

    ~WaylandConnection();

    wl_display* Display() const { return display_; }
    wl_compositor* Compositor() const { return compositor_; }
    wl_shm* Shm() const { return shm_; }
    // The pointer and keyboard of the first seat (null without a seat).
    WaylandSeat* Seat() const { return seat_.get(); }
    // The layer shell, and the version bound (null, 0: the compositor has none).
    zwlr_layer_shell_v1* LayerShell() const { return layerShell_; }
    uint32_t LayerShellVersion() const { return layerShellVersion_; }

    // The wl_output Qt made for `screen`, and the screen of an output.
    static wl_output* OutputOf(QScreen* screen);
    static QScreen* ScreenOf(wl_output* output);

    // Sends the requests made so far.
    void Flush() const;

private:
    explicit WaylandConnection(wl_display* display);
    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version);
    static void GlobalRemove(void* data, wl_registry* registry, uint32_t name);

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    std::unique_ptr<WaylandSeat> seat_;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    uint32_t layerShellVersion_ = 0;
};

}  // namespace htmlpopup
