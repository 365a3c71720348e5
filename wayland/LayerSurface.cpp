/*
 * Runs one layer-shell surface from creation to teardown and gathers its changes into few commits.
 * The setters store the new value, raise a pending flag and call Commit, which does nothing before
 * the first configure or while a frame is outstanding. Configure and FrameArrived call Commit
 * again, so held-back changes go out together with their latest values. The Wayland listeners
 * carry this object as their data pointer, so Destroy must remove the Wayland objects before it
 * dies.
 */
#include "LayerSurface.h"

#include <layer-shell-client.h>
#include <wayland-client.h>

#include <QPainter>
#include <cmath>

#include "ShmBuffer.h"
#include "WaylandConnection.h"
#include "WaylandInputTarget.h"
#include "WaylandSeat.h"

namespace htmlpopup {

namespace {

// Sent as they are as the shell's keyboard interactivity; on demand is valid only from the version
// in kOnDemandSince.
constexpr uint32_t kNoKeyboard = 0;
constexpr uint32_t kKeyboardExclusive = 1;
constexpr uint32_t kKeyboardOnDemand = 2;
constexpr uint32_t kOnDemandSince = 4;
// What compositors may match in their rules for the library's surfaces.
constexpr char kNamespace[] = "htmlpopup";
// How long a commit waits for its frame at most: a frame of a 30 Hz output.
constexpr int kFrameTimeoutMilliseconds = 33;

// Buffer scales are whole numbers of at least 1: a ratio of 1.25 gives 1, 1.5 gives 2.
int ScaleOf(const QScreen* screen) {
    return screen ? std::max(1, static_cast<int>(std::lround(screen->devicePixelRatio()))) : 1;
}

}  // namespace

// The connection is still used by the destructor, through Destroy, so it has to outlive this
// object.
LayerSurface::LayerSurface(WaylandConnection& connection, WaylandInputTarget& input, Painter paint)
    : connection_(connection), input_(input), paint_(std::move(paint)) {
    frameTimeout_.setSingleShot(true);
    frameTimeout_.setInterval(kFrameTimeoutMilliseconds);
    connect(&frameTimeout_, &QTimer::timeout, this, &LayerSurface::FrameArrived);
}

LayerSurface::~LayerSurface() {
    Destroy();
}

void LayerSurface::Show(QScreen* screen, const QSize& size, int right, int bottom) {
    Destroy();
    screen_ = screen;
    scale_ = ScaleOf(screen);
    size_ = size;
    right_ = right;
    bottom_ = bottom;
    interactivity_ = kNoKeyboard;

    surface_ = wl_compositor_create_surface(connection_.Compositor());
    // Static because libwayland keeps the pointer to the listener and does not copy it.
    static const wl_surface_listener surfaceListener{&LayerSurface::Entered, &LayerSurface::Left};
    wl_surface_add_listener(surface_, &surfaceListener, this);
    if (WaylandSeat* seat = connection_.Seat()) seat->Register(surface_, &input_);
    layer_ = zwlr_layer_shell_v1_get_layer_surface(connection_.LayerShell(), surface_,
                                                   WaylandConnection::OutputOf(screen),
                                                   ZWLR_LAYER_SHELL_V1_LAYER_TOP, kNamespace);
    static const zwlr_layer_surface_v1_listener layerListener{&LayerSurface::Configure,
                                                              &LayerSurface::Closed};
    zwlr_layer_surface_v1_add_listener(layer_, &layerListener, this);
    zwlr_layer_surface_v1_set_anchor(
        layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_exclusive_zone(layer_, 0);
    zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, interactivity_);
    zwlr_layer_surface_v1_set_size(layer_, static_cast<uint32_t>(size.width()),
                                   static_cast<uint32_t>(size.height()));
    // The order is top, right, bottom, left; the two edges without an anchor take no margin.
    zwlr_layer_surface_v1_set_margin(layer_, 0, right, bottom, 0);
    // The first commit carries no buffer: the compositor answers with a configure.
    wl_surface_commit(surface_);
    connection_.Flush();
    // Waits for the first Configure, since Commit returns while configured_ is false.
    paintPending_ = true;
}

void LayerSurface::Hide() {
    Destroy();
}

void LayerSurface::Destroy() {
    // The callback goes first so that no late frame event reaches this object. The layer role has
    // to go before its wl_surface, and the seat must forget the surface before the pointer dies.
    // With nothing shown, the tests skip these steps.
    if (frame_) wl_callback_destroy(frame_);
    frame_ = nullptr;
    frameTimeout_.stop();
    if (layer_) zwlr_layer_surface_v1_destroy(layer_);
    layer_ = nullptr;
    if (surface_) {
        if (WaylandSeat* seat = connection_.Seat()) seat->Unregister(surface_);
        wl_surface_destroy(surface_);
        connection_.Flush();
    }
    surface_ = nullptr;
    buffers_.clear();
    configured_ = false;
    ackPending_ = false;
    paintPending_ = false;
    statePending_ = false;
}

void LayerSurface::SetSize(const QSize& size) {
    if (size == size_) return;
    size_ = size;
    // A new size needs both the request to the shell and a buffer with matching pixels.
    statePending_ = true;
    paintPending_ = true;
    Commit();
}

void LayerSurface::SetMargins(int right, int bottom) {
    if (right == right_ && bottom == bottom_) return;
    right_ = right;
    bottom_ = bottom;
    // No repaint: a slide moves the surface with the buffer it already has.
    statePending_ = true;
    Commit();
}

void LayerSurface::Update() {
    paintPending_ = true;
    Commit();
}

void LayerSurface::SetCursor(Qt::CursorShape shape) {
    if (WaylandSeat* seat = connection_.Seat(); seat && surface_) seat->SetCursor(surface_, shape);
}

void LayerSurface::RequestKeyboard() {
    // An exclusive or on-demand surface stays as it is; only one without the keyboard asks for it.
    if (interactivity_ != kNoKeyboard) return;
    interactivity_ = kKeyboardExclusive;
    statePending_ = true;
    Commit();
}

void LayerSurface::KeyboardArrived() {
    // With the focus had, on demand keeps it until the user clicks elsewhere.
    if (interactivity_ != kKeyboardExclusive || connection_.LayerShellVersion() < kOnDemandSince)
        return;
    interactivity_ = kKeyboardOnDemand;
    statePending_ = true;
    Commit();
}

void LayerSurface::ReleaseKeyboard() {
    if (interactivity_ == kNoKeyboard) return;
    interactivity_ = kNoKeyboard;
    statePending_ = true;
    Commit();
}

// Gives a buffer the compositor does not hold, measured in device pixels: 300 x 100 at scale 2
// needs 600 x 200. Busy buffers of an old size stay until a later call finds them released. Null
// when a new one cannot be made.
ShmBuffer* LayerSurface::FreeBuffer() {
    const QSize pixels = size_ * scale_;
    // Buffers of another size or scale are of no more use once released.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (!(*it)->IsBusy() && ((*it)->Pixels() != pixels || (*it)->Scale() != scale_))
            it = buffers_.erase(it);
        else
            ++it;
    }
    // Free buffers of another scale were erased above, so comparing the pixels is enough.
    for (const auto& buffer : buffers_)
        if (!buffer->IsBusy() && buffer->Pixels() == pixels) return buffer.get();
    auto buffer = std::make_unique<ShmBuffer>(connection_.Shm(), pixels, scale_);
    if (!buffer->IsValid()) return nullptr;
    buffers_.push_back(std::move(buffer));
    return buffers_.back().get();
}

void LayerSurface::Commit() {
    // The flags stay set here, so the next call after the configure or frame picks them up.
    if (!surface_ || !configured_ || frame_) return;
    if (!ackPending_ && !paintPending_ && !statePending_) return;
    // Acknowledges the latest serial only, which also covers earlier configures; it must precede
    // the commit that answers it.
    if (ackPending_) zwlr_layer_surface_v1_ack_configure(layer_, configureSerial_);
    if (statePending_) {
        zwlr_layer_surface_v1_set_size(layer_, static_cast<uint32_t>(size_.width()),
                                       static_cast<uint32_t>(size_.height()));
        zwlr_layer_surface_v1_set_margin(layer_, 0, right_, bottom_, 0);
        zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, interactivity_);
    }
    if (paintPending_) {
        if (ShmBuffer* buffer = FreeBuffer()) {
            {
                // The inner block ends the painter before the buffer is handed over.
                QPainter painter(&buffer->Image());
                paint_(painter);
            }
            wl_surface_set_buffer_scale(surface_, scale_);
            wl_surface_attach(surface_, buffer->Buffer(), 0, 0);
            wl_surface_damage_buffer(surface_, 0, 0, buffer->Pixels().width(),
                                     buffer->Pixels().height());
            // Keeps the next paint from writing into pixels the compositor may still read.
            buffer->MarkBusy();
        }
    }
    ackPending_ = paintPending_ = statePending_ = false;
    // A frame request belongs to the commit that follows it, so it has to be made first.
    frame_ = wl_surface_frame(surface_);
    static const wl_callback_listener frameListener{&LayerSurface::FrameDone};
    wl_callback_add_listener(frame_, &frameListener, this);
    frameTimeout_.start();
    wl_surface_commit(surface_);
    connection_.Flush();
}

void LayerSurface::Configure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t,
                             uint32_t) {
    // The suggested width and height are ignored; the surface keeps the size it was given.
    auto* self = static_cast<LayerSurface*>(data);
    self->configureSerial_ = serial;
    self->ackPending_ = true;
    if (!self->configured_) {
        // The first buffer goes now: no frame callback is due before it.
        self->configured_ = true;
        self->paintPending_ = true;
    }
    self->Commit();
}

void LayerSurface::Closed(void* data, zwlr_layer_surface_v1*) {
    auto* self = static_cast<LayerSurface*>(data);
    // Destroyed before the signal, so a slot finds the surface hidden and may call Show again.
    self->Destroy();
    emit self->closed();
}

void LayerSurface::FrameDone(void* data, wl_callback*, uint32_t) {
    static_cast<LayerSurface*>(data)->FrameArrived();
}

void LayerSurface::FrameArrived() {
    // The time-out also comes here; destroying the callback then keeps its late event from ending
    // the wait of a newer commit.
    if (frame_) wl_callback_destroy(frame_);
    frame_ = nullptr;
    frameTimeout_.stop();
    Commit();
}

void LayerSurface::Entered(void* data, wl_surface*, wl_output* output) {
    auto* self = static_cast<LayerSurface*>(data);
    QScreen* screen = WaylandConnection::ScreenOf(output);
    if (!screen) return;
    self->screen_ = screen;
    const int scale = ScaleOf(screen);
    // At the same scale the buffers still fit; another scale needs new pixels, hence the repaint.
    if (scale == self->scale_) return;
    self->scale_ = scale;
    self->Update();
}

// Empty but needed, as libwayland calls the listener's entry for this event.
void LayerSurface::Left(void*, wl_surface*, wl_output*) {}

}  // namespace htmlpopup
