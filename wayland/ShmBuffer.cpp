/*
 * Shares one block of memory with the compositor: the program paints into it through a QImage, and
 * the compositor reads the same bytes through a wl_buffer. Released clears busy_ once the
 * compositor has finished with it.
 */
#include "ShmBuffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace htmlpopup {

ShmBuffer::ShmBuffer(wl_shm* shm, const QSize& pixels, int scale) : pixels_(pixels), scale_(scale) {
    // Four bytes a pixel without padding: 600 x 200 pixels give a stride of 2400 and 480000 bytes.
    const int stride = pixels.width() * 4;
    bytes_ = static_cast<size_t>(stride) * static_cast<size_t>(pixels.height());
    if (bytes_ == 0) return;
    const int fd = memfd_create("htmlpopup-buffer", MFD_CLOEXEC);
    if (fd < 0) return;
    if (ftruncate(fd, static_cast<off_t>(bytes_)) == 0) {
        memory_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (memory_ == MAP_FAILED) memory_ = nullptr;
    }
    if (memory_) {
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes_));
        buffer_ = wl_shm_pool_create_buffer(pool, 0, pixels.width(), pixels.height(), stride,
                                            WL_SHM_FORMAT_XRGB8888);
        wl_shm_pool_destroy(pool);
        static const wl_buffer_listener listener{&ShmBuffer::Released};
        wl_buffer_add_listener(buffer_, &listener, this);
        // XRGB8888 is QImage's RGB32, both 32-bit words in the machine's order.
        image_ = QImage(static_cast<uchar*>(memory_), pixels.width(), pixels.height(), stride,
                        QImage::Format_RGB32);
        image_.setDevicePixelRatio(scale);
    }
    // The mapping and the compositor's own descriptor keep the memory alive, so this one can go.
    close(fd);
}

ShmBuffer::~ShmBuffer() {
    // The image only points into the mapping, so it goes before munmap.
    image_ = QImage();
    if (buffer_) wl_buffer_destroy(buffer_);
    if (memory_) munmap(memory_, bytes_);
}

void ShmBuffer::Released(void* data, wl_buffer*) {
    static_cast<ShmBuffer*>(data)->busy_ = false;
}

}  // namespace htmlpopup
