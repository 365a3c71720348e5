#include "SystemIcons.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "ClampedMath.h"
#include "StretchBitmap.h"

namespace htmlpopup {

namespace {

// A premultiplied pixel laid over opaque white.
std::uint32_t OverWhite(std::uint32_t pixel) {
    const std::uint32_t rest = 255 - (pixel >> 24);
    std::uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t channel = ((pixel >> shift) & 0xFF) + rest;
        result |= std::min<std::uint32_t>(channel, 255) << shift;
    }
    return result;
}

// The icon as an opaque bitmap of exactly the list's icon size, its top left at
// (0, 0), laid over white: what the stretched drawing copies out of the list,
// which is drawn without transparency.
Bitmap IconAtListSize(const Bitmap& icon, TSize size) {
    Bitmap copy;
    if (size.Width <= 0 || size.Height <= 0) return copy;
    copy.Width = size.Width;
    copy.Height = size.Height;
    copy.Pixels.assign(static_cast<size_t>(size.Width) * size.Height, 0xFFFFFFFFu);
    const int width = std::min(icon.Width, size.Width);
    const int height = std::min(icon.Height, size.Height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            copy.Pixels[static_cast<size_t>(y) * size.Width + x] = OverWhite(icon.Pixel(x, y));
    return copy;
}

}  // namespace

bool FolderExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(path), error);
}

TSize SystemIconDraw(Canvas& canvas, int X, int Y, const std::string& Name, bool Large, bool Draw,
                     bool Stretch, double Factor, const FileIconSource* icons) {
    if (icons == nullptr) return TSize{};
    const int index = icons->IconIndex(Name);
    const TSize size = icons->IconSize(Large);
    if (!Draw) return size;
    const Bitmap icon = icons->IconBitmap(index, Large);
    if (icon.IsNull()) return size;
    if (Stretch) {
        StretchBitmap(canvas, ScaledRect(X, Y, size.Width, size.Height, Factor),
                      IconAtListSize(icon, size));
    } else {
        canvas.DrawBitmap(TRect{X, Y, ClampAdd(X, icon.Width), ClampAdd(Y, icon.Height)}, icon,
                          /*transparent*/ true);
    }
    return size;
}

}  // namespace htmlpopup
