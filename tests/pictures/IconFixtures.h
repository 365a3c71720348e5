// Icon files built in the tests: a directory of records over images, where each
// record names one of the images, so that many records can name the same bytes.
// The images are PNGs or the bitmaps Qt writes into icon files, or a PNG header
// alone, which tells a size and never decodes.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "PictureTestSupport.h"

namespace htmlpopup::testing {

struct IconRecord {
    int Image = 0;  // which of the images it names
    int Width = 0;  // the record's width and height bytes; 0: the image header's
    int Height = 0;
};

inline void PutLittle16(QByteArray& out, int value) {
    const auto v = qToLittleEndian(static_cast<std::uint16_t>(value));
    out.append(reinterpret_cast<const char*>(&v), 2);
}

inline void PutLittle32(QByteArray& out, std::uint32_t value) {
    const auto v = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&v), 4);
}

inline void PutBig32(QByteArray& out, std::uint32_t value) {
    const auto v = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&v), 4);
}

// An ICO file: the directory (claiming `claimed` records when more than there
// are), then the images in order.
inline QByteArray MakeIcon(const std::vector<IconRecord>& records,
                           const std::vector<QByteArray>& images, int claimed = 0) {
    QByteArray out;
    PutLittle16(out, 0);
    PutLittle16(out, 1);
    PutLittle16(out, std::max(claimed, static_cast<int>(records.size())));
    std::vector<std::uint32_t> offsets;
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * records.size());
    for (const QByteArray& image : images) {
        offsets.push_back(offset);
        offset += static_cast<std::uint32_t>(image.size());
    }
    for (const IconRecord& record : records) {
        out.append(static_cast<char>(record.Width));
        out.append(static_cast<char>(record.Height));
        out.append(2, '\0');   // colours, reserved
        PutLittle16(out, 1);   // planes
        PutLittle16(out, 32);  // bits
        PutLittle32(out, static_cast<std::uint32_t>(images[record.Image].size()));
        PutLittle32(out, offsets[record.Image]);
    }
    for (const QByteArray& image : images) out += image;
    return out;
}

// The bitmap entry (header, pixels, mask) Qt writes for an icon of the image,
// at most 256 x 256 pixels.
inline QByteArray IconBitmapOf(const QImage& image) {
    const QByteArray icon = Encoded(image, "ico");
    return icon.mid(6 + 16);
}

// The CRC-32 of a PNG chunk's type and data.
inline std::uint32_t PngCrc(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

inline void PutPngChunk(QByteArray& png, const QByteArray& typeAndData) {
    PutBig32(png, static_cast<std::uint32_t>(typeAndData.size() - 4));
    png += typeAndData;
    PutBig32(png, PngCrc(typeAndData));
}

// A PNG of nothing but its signature, header and end: its size is told, it never
// decodes.
inline QByteArray PngHeaderOnly(int width, int height) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header("IHDR");
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    header += QByteArray("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
    PutPngChunk(png, header);
    PutPngChunk(png, "IEND");
    return png;
}

// A square image whose colour tells its side.
inline QImage Square(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor(side % 256, 255 - side % 256, (side * 7) % 256, 200));
    image.setPixel(0, 0, qRgba(10, 20, 30, 40));
    return image;
}

}  // namespace htmlpopup::testing
