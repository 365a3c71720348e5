// Icon files built in the tests: a directory of records over images, where each
// record names one of the images, so that many records can name the same bytes.
// The images are PNGs or the bitmaps icon files hold (as Qt writes them, or made
// here byte for byte the same on every machine), or a PNG header alone, which
// tells a size and never decodes; and ICNS files of PNG entries.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <utility>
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

// An icon file of a type, 1 an icon (ICO) or 2 a cursor (CUR): the directory
// (claiming `claimed` records when more than there are), then the images in order.
inline QByteArray MakeIconOfType(int type, const std::vector<IconRecord>& records,
                                 const std::vector<QByteArray>& images, int claimed) {
    QByteArray out;
    PutLittle16(out, 0);
    PutLittle16(out, type);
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

// An ICO file.
inline QByteArray MakeIcon(const std::vector<IconRecord>& records,
                           const std::vector<QByteArray>& images, int claimed = 0) {
    return MakeIconOfType(1, records, images, claimed);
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

// A PNG of the image in 8-bit RGBA, its data in stored (uncompressed) deflate
// blocks: the same bytes whatever zlib the machine has.
inline QByteArray StoredPng(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    QByteArray raw;
    for (int y = 0; y < image.height(); ++y) {
        raw.append('\0');  // no filter
        raw.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    }
    QByteArray data("IDAT\x78\x01", 6);
    for (qsizetype at = 0; at < raw.size() || at == 0; at += 65535) {
        const qsizetype length = std::min<qsizetype>(65535, raw.size() - at);
        data.append(static_cast<char>(at + length >= raw.size() ? 1 : 0));
        PutLittle16(data, static_cast<int>(length));
        PutLittle16(data, static_cast<int>(~length & 0xFFFF));
        data += raw.mid(at, length);
    }
    std::uint32_t a = 1, b = 0;  // Adler-32
    for (const char byte : raw) {
        a = (a + static_cast<std::uint8_t>(byte)) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(data, b << 16 | a);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header("IHDR");
    PutBig32(header, static_cast<std::uint32_t>(image.width()));
    PutBig32(header, static_cast<std::uint32_t>(image.height()));
    header += QByteArray("\x08\x06\x00\x00\x00", 5);
    PutPngChunk(png, header);
    PutPngChunk(png, data);
    PutPngChunk(png, "IEND");
    return png;
}

// An icon file's bitmap entry of the image: its header, 32-bit pixels from the
// bottom row up, and a mask of nothing.
inline QByteArray IconBitmap(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QByteArray bitmap;
    const int maskRow = (image.width() + 31) / 32 * 4;
    for (std::uint32_t field : {40u, static_cast<std::uint32_t>(image.width()),
                                static_cast<std::uint32_t>(image.height() * 2)})
        PutLittle32(bitmap, field);
    PutLittle16(bitmap, 1);   // planes
    PutLittle16(bitmap, 32);  // bits
    for (int i = 0; i < 6; ++i) PutLittle32(bitmap, 0);
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            PutLittle32(bitmap, reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
    bitmap.append(maskRow * image.height(), '\0');
    return bitmap;
}

// An ICNS file of PNG entries, each under its type ("icp4" 16 x 16, "icp5"
// 32 x 32, ...).
inline QByteArray MakeIcns(const std::vector<std::pair<QByteArray, QByteArray>>& entries) {
    QByteArray body;
    for (const auto& [type, png] : entries) {
        body += type;
        PutBig32(body, static_cast<std::uint32_t>(8 + png.size()));
        body += png;
    }
    QByteArray icns("icns");
    PutBig32(icns, static_cast<std::uint32_t>(8 + body.size()));
    return icns + body;
}

// A square image whose colour tells its side.
inline QImage Square(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor(side % 256, 255 - side % 256, (side * 7) % 256, 200));
    image.setPixel(0, 0, qRgba(10, 20, 30, 40));
    return image;
}

}  // namespace htmlpopup::testing
