/*
 * Keeps images of one size as premultiplied bitmaps, cut from wider strips, and draws, copies out
 * or stores them. Masks and key colours are first turned into fully transparent pixels; then
 * images from callers, files and stored forms alike go through AddPieces, which checks their size
 * and is where they enter the list. A change of size empties the list, so a stored form must give
 * Width and Height before Bitmap, the order in which WriteProperties puts them.
 */
#include "ImageList.h"

#include <QBuffer>
#include <QByteArray>
#include <climits>
#include <cstring>
#include <new>

#include "BitmapImage.h"
#include "Canvas.h"
#include "Exception.h"
#include "PngChunks.h"
#include "SystemColors.h"

namespace htmlpopup {

namespace {

constexpr int kMaxSide = 32767;  // the largest side a Qt image can have

// The background colour as 0x00RRGGBB; white for clNone.
std::uint32_t BackgroundRgb(TColor color) {
    if (color == clNone) return 0xFFFFFF;
    const TColor rgb = ColorToRGB(color);
    // TColor keeps red in its lowest byte, so red and blue trade places here: 0x0000FF becomes
    // 0xFF0000.
    const std::uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    return (r << 16) | (g << 8) | b;
}

// One premultiplied pixel laid over an opaque background.
std::uint32_t OverBackground(std::uint32_t pixel, std::uint32_t background) {
    const std::uint32_t alpha = pixel >> 24;
    std::uint32_t result = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t source = (pixel >> shift) & 0xFF;
        const std::uint32_t under = (background >> shift) & 0xFF;
        // The source is already multiplied by its alpha, so only the background is scaled, and
        // adding 127 rounds the division to the nearest value. Source 100 with alpha 128 over 200
        // gives 100 + (25400 + 127) / 255 = 200. A source no larger than its alpha keeps the sum
        // within 255, so nothing carries into the next channel.
        result |= (source + (under * (255 - alpha) + 127) / 255) << shift;
    }
    return result;
}

QByteArray EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG holds colours that are not multiplied by alpha, as ARGB32 does, while the strip's are
    // premultiplied.
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return bytes;
}

void CheckSide(int side) {
    if (side < 1 || side > kMaxSide) throw Exception("Invalid image size");
}

int IntegerValue(const StoredValue& value, const std::string& name) {
    // The range is tested before the cast, so the value handed to the setters always fits an int.
    if (value.ValueKind != StoredValue::Kind::Integer || value.Integer < 1 ||
        value.Integer > kMaxSide)
        throw Exception("Invalid property value for " + name);
    return static_cast<int>(value.Integer);
}

}  // namespace

TImageList::TImageList(TComponent* owner) : TComponent(owner) {}

void TImageList::SetWidth(int width) {
    SetSize(width, height_);
}

void TImageList::SetHeight(int height) {
    SetSize(width_, height);
}

// Both sides are checked before either is stored, so a bad one raises with the list unchanged.
// Setting the present size again keeps the images.
void TImageList::SetSize(int width, int height) {
    CheckSide(width);
    CheckSide(height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    Clear();
}

void TImageList::Draw(Canvas& canvas, int x, int y, int index) const {
    if (!ValidIndex(index)) return;
    const TRect rect{x, y, ClampAdd(x, width_), ClampAdd(y, height_)};
    // The masked branch hands over the kept pixels with their alpha; the other builds a fresh
    // opaque copy on each call, so a new BkColor shows at the next drawing.
    if (masked_)
        canvas.DrawBitmap(rect, images_[index], /*transparent*/ true);
    else
        canvas.DrawBitmap(rect, GetBitmap(index), /*transparent*/ false);
}

Bitmap TImageList::GetBitmap(int index) const {
    if (!ValidIndex(index)) return Bitmap{};
    Bitmap copy = images_[index];
    const std::uint32_t background = BackgroundRgb(BkColor);
    for (std::uint32_t& pixel : copy.Pixels) pixel = OverBackground(pixel, background);
    return copy;
}

Bitmap TImageList::Image(int index) const {
    return ValidIndex(index) ? images_[index] : Bitmap{};
}

int TImageList::Add(const QImage& image) {
    if (image.isNull()) return -1;
    return AddPieces(image);
}

int TImageList::Add(const QImage& image, const QImage& mask) {
    // A null mask has size 0 x 0 and so fails the size comparison, since the image is not null by
    // then.
    if (image.isNull() || mask.size() != image.size()) return -1;
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    const QImage maskPixels = mask.convertToFormat(QImage::Format_RGB32);
    if (masked.isNull() || maskPixels.isNull()) return -1;  // no memory for them
    // A mask grey of 128 or more clears the whole pixel, colour and alpha; at 127 or less the
    // pixel keeps whatever alpha it had.
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        const auto* maskLine = reinterpret_cast<const QRgb*>(maskPixels.constScanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if (qGray(maskLine[x]) >= 128) line[x] = 0;
    }
    return AddPieces(masked);
}

int TImageList::AddMasked(const QImage& image, const QColor& maskColor) {
    if (image.isNull()) return -1;
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    if (masked.isNull()) return -1;  // no memory for it
    // Alpha is left out on both sides, so a pixel matches by colour however transparent it is. The
    // match is exact: 0xFF00FE stays when the key is 0xFF00FF.
    const QRgb key = maskColor.rgb() & RGB_MASK;
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if ((line[x] & RGB_MASK) == key) line[x] = 0;
    }
    return AddPieces(masked);
}

int TImageList::AddFromFile(const QString& path) {
    // A file that cannot be read gives a null image, which Add answers with -1.
    const QImage image(path);
    return Add(image);
}

// All pieces or none: when memory runs out on the way, those added go again.
int TImageList::AddPieces(const QImage& image) {
    if (image.height() != height_ || image.width() < width_) return -1;
    const int first = Count();
    // The width test above makes this at least 1, so the index returned names an image that was
    // added. With a list width of 16, a 50-pixel strip gives 3 pieces and its last 2 columns are
    // dropped.
    const int pieces = image.width() / width_;
    try {
        for (int i = 0; i < pieces; ++i) {
            Bitmap piece = BitmapFromImage(image.copy(i * width_, 0, width_, height_));
            // Qt's copies and conversions give a null image when memory runs out.
            if (piece.Width != width_ || piece.Height != height_) throw std::bad_alloc();
            images_.push_back(std::move(piece));
        }
    } catch (const std::bad_alloc&) {
        // The count taken before the loop marks where the new pieces start, so erasing from there
        // restores the old list. The change count has not moved yet, and a failed add does not
        // look like a change.
        images_.erase(images_.begin() + first, images_.end());
        return -1;
    }
    ++changes_;
    return first;
}

QImage TImageList::Strip() const {
    if (images_.empty()) return QImage();
    QImage strip(width_ * Count(), height_, QImage::Format_ARGB32_Premultiplied);
    // The strip has the bitmaps' own premultiplied 32-bit format, so rows are copied as raw bytes.
    // Each strip line holds one row of every image in turn: at width 16, image 2 starts 2 * 16 * 4
    // = 128 bytes into the line.
    for (int i = 0; i < Count(); ++i)
        for (int y = 0; y < height_; ++y)
            std::memcpy(strip.scanLine(y) + static_cast<size_t>(i) * width_ * 4,
                        &images_[i].Pixels[static_cast<size_t>(y) * width_],
                        static_cast<size_t>(width_) * 4);
    return strip;
}

void TImageList::WriteProperties(StoredProperties& out, const std::string& prefix) const {
    TComponent::WriteProperties(out, prefix);
    out.push_back({prefix + "Width", StoredValue::MakeInteger(width_)});
    out.push_back({prefix + "Height", StoredValue::MakeInteger(height_)});
    out.push_back({prefix + "Masked", StoredValue::MakeBoolean(masked_)});
    std::vector<std::uint8_t> bytes;
    if (!images_.empty()) {
        const QByteArray png = EncodePng(Strip());
        bytes.assign(png.begin(), png.end());
    }
    // Written for an empty list too, because reading a Bitmap without bytes is what clears a list
    // that already holds images.
    out.push_back({prefix + "Bitmap", StoredValue::MakeBinary(std::move(bytes))});
}

bool TImageList::ReadProperty(const std::string& name, const StoredValue& value) {
    if (name == "Width") {
        SetWidth(IntegerValue(value, name));
    } else if (name == "Height") {
        SetHeight(IntegerValue(value, name));
    } else if (name == "Masked") {
        if (!value.IsBoolean()) throw Exception("Invalid property value for Masked");
        SetMasked(value.ValueKind == StoredValue::Kind::True);
    } else if (name == "Bitmap") {
        if (value.ValueKind != StoredValue::Kind::Binary)
            throw Exception("Invalid property value for Bitmap");
        // The stored strip replaces the images rather than adding to them; when its data is then
        // refused, the list stays empty.
        Clear();
        if (value.Bytes.empty()) return true;
        if (value.Bytes.size() > static_cast<size_t>(INT_MAX) ||
            !PngChunksFit(value.Bytes.data(), value.Bytes.size()))
            throw Exception("Invalid image list data");
        const QImage strip =
            QImage::fromData(value.Bytes.data(), static_cast<int>(value.Bytes.size()), "PNG");
        // AddPieces measures the strip against the width and height in force now, so a height
        // other than the list's raises here.
        if (strip.isNull() || AddPieces(strip) < 0) throw Exception("Invalid image list data");
    } else {
        return TComponent::ReadProperty(name, value);
    }
    return true;
}

}  // namespace htmlpopup
