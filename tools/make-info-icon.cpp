// Draws the demo's "information" icon, a blue disc with a white "i", and writes it
// as a Windows icon file of five BMP-coded images: 32 x 32 in 256 colours, 32 x 32
// in 16 colours, 16 x 16 in 256 and in 16 colours, and 48 x 48 in 256 colours,
// 8,478 bytes in all. Each image is drawn at its own size (no scaling), then
// mapped to a fixed palette by nearest colour, so the output is the same on every
// run. Usage: make-info-icon OUTPUT.ico
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QRectF>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using Palette = std::vector<QRgb>;

struct IconImage {
    int Size;
    int BitsPerPixel;  // 4 or 8
};

// Directory order: the reader shows the first entry, 32 x 32 in 256 colours.
constexpr std::array<IconImage, 5> kImages = {{{32, 8}, {32, 4}, {16, 8}, {16, 4}, {48, 8}}};

// The standard 16-colour VGA palette in its Windows order.
Palette VgaPalette() {
    return {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
            0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
}

// The 16 VGA colours, the 6 x 6 x 6 colour cube and 24 greys.
Palette RichPalette() {
    Palette palette = VgaPalette();
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) palette.push_back(qRgb(r * 51, g * 51, b * 51));
    for (int i = 0; i < 24; ++i) palette.push_back(qRgb(8 + 10 * i, 8 + 10 * i, 8 + 10 * i));
    return palette;
}

// The nearest palette entry by squared distance, the lowest index on a tie.
int NearestIndex(const Palette& palette, QRgb color) {
    int best = 0;
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - qRed(color);
        const int dg = qGreen(palette[i]) - qGreen(color);
        const int db = qBlue(palette[i]) - qBlue(color);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

// The disc (shaded for 256 colours, plain blue for 16) and the letter's dot and
// stem, antialiased on a transparent ground.
QImage DrawIcon(int size, bool richColors) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    const QRectF disc(0.5, 0.5, s - 1.0, s - 1.0);
    if (richColors) {
        QRadialGradient shade(QPointF(s * 0.35, s * 0.3), s * 0.75);
        shade.setColorAt(0.0, QColor(102, 153, 255));
        shade.setColorAt(1.0, QColor(0, 51, 204));
        painter.setBrush(shade);
        painter.setPen(QPen(QColor(0, 0, 153), s / 16.0));
    } else {
        painter.setBrush(QColor(0, 0, 255));
        painter.setPen(QPen(QColor(0, 0, 128), s / 16.0));
    }
    painter.drawEllipse(disc.adjusted(s / 32.0, s / 32.0, -s / 32.0, -s / 32.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(s * 0.5, s * 0.27), s * 0.095, s * 0.095);
    const double stemWidth = s * 0.18;
    painter.drawRoundedRect(QRectF(s * 0.5 - stemWidth / 2, s * 0.42, stemWidth, s * 0.38),
                            s * 0.04, s * 0.04);
    painter.end();
    return image;
}

void PutLE(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

int RowBytes(int bits) {
    return ((bits + 31) / 32) * 4;
}

// BITMAPINFOHEADER, palette, colour indices and the transparency mask, rows
// bottom to top, each padded to 32 bits.
QByteArray EncodeImage(const IconImage& entry) {
    const Palette palette = entry.BitsPerPixel == 8 ? RichPalette() : VgaPalette();
    const QImage image = DrawIcon(entry.Size, entry.BitsPerPixel == 8);
    const int n = entry.Size;
    const int xorRow = RowBytes(n * entry.BitsPerPixel);
    const int andRow = RowBytes(n);
    QByteArray out;
    PutLE(out, 40, 4);
    PutLE(out, n, 4);
    PutLE(out, 2 * n, 4);  // colour bits and mask together
    PutLE(out, 1, 2);
    PutLE(out, entry.BitsPerPixel, 2);
    PutLE(out, 0, 4);  // no compression
    PutLE(out, (xorRow + andRow) * n, 4);
    PutLE(out, 0, 4);
    PutLE(out, 0, 4);
    PutLE(out, 0, 4);
    PutLE(out, 0, 4);
    for (size_t i = 0; i < (1u << entry.BitsPerPixel); ++i) {
        const QRgb c = palette[i];
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
    for (int y = n - 1; y >= 0; --y) {
        QByteArray row(xorRow, '\0');
        for (int x = 0; x < n; ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int index = qAlpha(pixel) >= 128 ? NearestIndex(palette, pixel) : 0;
            if (entry.BitsPerPixel == 8)
                row[x] = static_cast<char>(index);
            else
                row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 ? index : index << 4));
        }
        out.append(row);
    }
    for (int y = n - 1; y >= 0; --y) {
        QByteArray row(andRow, '\0');
        for (int x = 0; x < n; ++x)
            if (qAlpha(image.pixel(x, y)) < 128)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

QByteArray EncodeIconFile() {
    std::vector<QByteArray> images;
    for (const IconImage& entry : kImages) images.push_back(EncodeImage(entry));
    QByteArray out;
    PutLE(out, 0, 2);
    PutLE(out, 1, 2);  // an icon
    PutLE(out, static_cast<std::uint32_t>(kImages.size()), 2);
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(kImages.size());
    for (size_t i = 0; i < kImages.size(); ++i) {
        out.append(static_cast<char>(kImages[i].Size));
        out.append(static_cast<char>(kImages[i].Size));
        out.append(static_cast<char>(kImages[i].BitsPerPixel == 4 ? 16 : 0));
        out.append('\0');
        PutLE(out, 1, 2);
        PutLE(out, kImages[i].BitsPerPixel, 2);
        PutLE(out, static_cast<std::uint32_t>(images[i].size()), 4);
        PutLE(out, offset, 4);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const QByteArray& image : images) out.append(image);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-info-icon OUTPUT.ico\n");
        return 2;
    }
    const QByteArray icon = EncodeIconFile();
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(icon) != icon.size()) {
        std::fprintf(stderr, "make-info-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %lld bytes\n", argv[1], static_cast<long long>(icon.size()));
    return 0;
}
