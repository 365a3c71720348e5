#include "WaylandConnection.h"

#include <layer-shell-client.h>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstring>

#include "WaylandSeat.h"

namespace htmlpopup {

namespace {

// The versions the library speaks: what it needs, or less where the compositor
// offers less. The layer shell's version 4 adds keyboard focus on demand.
constexpr uint32_t kCompositorVersion = 4;
constexpr uint32_t kShmVersion = 1;
constexpr uint32_t kSeatVersion = 5;
constexpr uint32_t kLayerShellVersion = 4;

QPlatformNativeInterface* NativeInterface() {
    return QGuiApplication::platformNativeInterface();
}

template <typename Proxy>
Proxy* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
            uint32_t wanted) {
    auto* proxy =
        static_cast<Proxy*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
    // Bound on the registry's private queue; its events go to the default queue,
    // which Qt dispatches.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(proxy), nullptr);
    return proxy;
}

}  // namespace

WaylandConnection* WaylandConnection::Instance() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;
    // Made once and never deleted: its objects belong to Qt's connection, which
    // goes with the application's platform, before static objects would.
    static WaylandConnection* const connection = [] {
        auto* display =
            static_cast<wl_display*>(NativeInterface()->nativeResourceForIntegration("wl_display"));
        return display ? new WaylandConnection(display) : nullptr;
    }();
    return connection;
}

WaylandConnection::WaylandConnection(wl_display* display) : display_(display) {
    // The globals are listed on a queue of this client's own, so that waiting
    // for them dispatches none of Qt's events.
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    registry_ = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    static const wl_registry_listener listener{&WaylandConnection::Global,
                                               &WaylandConnection::GlobalRemove};
    wl_registry_add_listener(registry_, &listener, this);
    wl_display_roundtrip_queue(display, queue);
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(registry_), nullptr);
    wl_event_queue_destroy(queue);
    Flush();
}

WaylandConnection::~WaylandConnection() = default;

void WaylandConnection::Global(void* data, wl_registry* registry, uint32_t name,
                               const char* interface, uint32_t version) {
    auto* self = static_cast<WaylandConnection*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !self->compositor_) {
        self->compositor_ = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version,
                                                kCompositorVersion);
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !self->shm_) {
        self->shm_ = Bind<wl_shm>(registry, name, &wl_shm_interface, version, kShmVersion);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat_) {
        self->seat_ = std::make_unique<WaylandSeat>(
            *self, Bind<wl_seat>(registry, name, &wl_seat_interface, version, kSeatVersion));
    } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0 &&
               !self->layerShell_) {
        self->layerShellVersion_ = std::min(version, kLayerShellVersion);
        self->layerShell_ = Bind<zwlr_layer_shell_v1>(
            registry, name, &zwlr_layer_shell_v1_interface, version, kLayerShellVersion);
    }
}

void WaylandConnection::GlobalRemove(void*, wl_registry*, uint32_t) {}

wl_output* WaylandConnection::OutputOf(QScreen* screen) {
    if (!screen) return nullptr;
    return static_cast<wl_output*>(NativeInterface()->nativeResourceForScreen("output", screen));
}

QScreen* WaylandConnection::ScreenOf(wl_output* output) {
    for (QScreen* screen : QGuiApplication::screens())
        if (OutputOf(screen) == output) return screen;
    return nullptr;
}

void WaylandConnection::Flush() const {
    wl_display_flush(display_);
}

}  // namespace htmlpopup
