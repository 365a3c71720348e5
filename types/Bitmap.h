// A block of pixels the renderer can hand to a canvas: decoded pictures, image-list
// images and file-type icons all reach the canvas in this form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace htmlpopup {

// Premultiplied ARGB, one 32-bit word per pixel (0xAARRGGBB), rows top to bottom
// without padding. The layout matches QImage::Format_ARGB32_Premultiplied.
struct Bitmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
    // The same image with more pixels, smallest first (an icon's larger entries, a
    // theme icon rendered larger), for screens with more than one device pixel
    // per layout pixel; the layout uses Width and Height only. Null when there are
    // none. Shared by copies.
    std::shared_ptr<const std::vector<Bitmap>> LargerSizes;

    bool IsNull() const { return Width <= 0 || Height <= 0; }
    std::uint32_t Pixel(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
    // The bytes its pixels take, its larger sizes' included.
    std::size_t ByteCount() const {
        std::size_t bytes = Pixels.size() * sizeof(std::uint32_t);
        if (LargerSizes)
            for (const Bitmap& larger : *LargerSizes) bytes += larger.ByteCount();
        return bytes;
    }
};

}  // namespace htmlpopup
