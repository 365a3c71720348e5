// One picture shared with the compositor: a wl_buffer in shared memory (a memfd
// of the buffer's size) and a QImage over the same bytes to paint it with.
// The compositor holds it from the commit that shows it until it releases it;
// meanwhile it is busy and not painted again.
#pragma once

#include <QImage>
#include <QSize>

struct wl_buffer;
struct wl_shm;

namespace htmlpopup {

class ShmBuffer {
public:
    // A buffer of `pixels` (device pixels) for a surface at `scale`; IsValid is
    // false when the memory could not be had.
    ShmBuffer(wl_shm* shm, const QSize& pixels, int scale);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    bool IsValid() const { return buffer_ != nullptr; }
    QSize Pixels() const { return pixels_; }
    int Scale() const { return scale_; }
    // The image to paint: the buffer's pixels at the surface's device pixel ratio.
    QImage& Image() { return image_; }
    wl_buffer* Buffer() const { return buffer_; }

    bool IsBusy() const { return busy_; }
    // The buffer goes to the compositor with the next commit.
    void MarkBusy() { busy_ = true; }

private:
    static void Released(void* data, wl_buffer* buffer);

    QSize pixels_;
    int scale_;
    void* memory_ = nullptr;
    size_t bytes_ = 0;
    wl_buffer* buffer_ = nullptr;
    QImage image_;
    bool busy_ = false;
};

}  // namespace htmlpopup
