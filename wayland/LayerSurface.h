// A surface of the layer shell (zwlr_layer_shell_v1) in the top layer: the
// compositor shows it above the windows on one output, anchored to the output's
// bottom and right edges at the given margins from them, and keeps it clear of
// the panels (exclusive zone 0: it reserves no room itself). It is painted in
// shared-memory buffers at the output's scale by the painter it is made with;
// its pointer and keyboard input go to the WaylandInputTarget it is made with.
//
// Changes of its margins (a slide) and repaints are committed at most once a
// frame: the next waits for the compositor's frame callback, or for a short
// time-out where none comes (a surface out of the output's view, below its
// bottom edge at the start of a slide, is not drawn and gets none). It takes no
// keyboard until RequestKeyboard; the compositor may then give it the focus
// (on demand, from version 4 of the shell, else exclusively until
// ReleaseKeyboard).
#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QSize>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
struct wl_callback;
struct wl_output;
struct wl_surface;
struct zwlr_layer_surface_v1;

namespace htmlpopup {

class ShmBuffer;
class WaylandConnection;
class WaylandInputTarget;

class LayerSurface : public QObject {
    Q_OBJECT

public:
    // Paints the whole surface; the painter's device has the surface's size in
    // logical pixels, at the surface's scale.
    using Painter = std::function<void(QPainter&)>;

    LayerSurface(WaylandConnection& connection, WaylandInputTarget& input, Painter paint);
    ~LayerSurface() override;

    // Shows the surface on the output of `screen` (none: the compositor chooses),
    // `size` large, `right` and `bottom` pixels from those edges.
    void Show(QScreen* screen, const QSize& size, int right, int bottom);
    void Hide();
    bool IsVisible() const { return surface_ != nullptr; }
    // The screen the surface is on (it is the one asked for, or the one the
    // compositor put it on once it said so).
    QScreen* Screen() const { return screen_; }
    QSize Size() const { return size_; }

    void SetSize(const QSize& size);
    void SetMargins(int right, int bottom);
    // The whole surface is painted again.
    void Update();
    void SetCursor(Qt::CursorShape shape);
    void RequestKeyboard();
    void ReleaseKeyboard();
    // The keyboard focus came: on demand from now on, where the shell knows that.
    void KeyboardArrived();

    int Scale() const { return scale_; }

signals:
    // The compositor closed the surface (its output went, say): it is hidden.
    void closed();

private:
    static void Configure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width,
                          uint32_t height);
    static void Closed(void* data, zwlr_layer_surface_v1* layer);
    static void FrameDone(void* data, wl_callback* callback, uint32_t time);
    static void Entered(void* data, wl_surface* surface, wl_output* output);
    static void Left(void* data, wl_surface* surface, wl_output* output);

    // Commits what changed, unless the last commit's frame is still to come.
    void Commit();
    void FrameArrived();
    ShmBuffer* FreeBuffer();
    void Destroy();

    WaylandConnection& connection_;
    WaylandInputTarget& input_;
    Painter paint_;

    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    wl_callback* frame_ = nullptr;
    QTimer frameTimeout_;
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
    QPointer<QScreen> screen_;
    QSize size_;
    int scale_ = 1;
    int right_ = 0;
    int bottom_ = 0;
    uint32_t interactivity_ = 0;

    // What the next commit carries.
    bool configured_ = false;
    uint32_t configureSerial_ = 0;
    bool ackPending_ = false;
    bool paintPending_ = false;
    bool statePending_ = false;
};

}  // namespace htmlpopup
