// What the real-pixel tests of the Qt canvas look at: white images to draw on (at
// one or more device pixels per layout pixel), where the ink is, how dark it is,
// how many grey levels and colours it has.
#pragma once

#include <QImage>
#include <QRect>
#include <QSet>
#include <cmath>
#include <functional>

namespace htmlpopup {

// A white image of width x height layout pixels, `ratio` device pixels each.
inline QImage WhiteImage(int width, int height, qreal ratio = 1) {
    QImage image(static_cast<int>(std::ceil(width * ratio)),
                 static_cast<int>(std::ceil(height * ratio)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

inline bool NotWhite(QRgb pixel) {
    return (pixel & 0xFFFFFF) != 0xFFFFFF;
}

// The smallest rectangle of device pixels holding every pixel `inked` accepts.
inline QRect InkBounds(const QImage& image, const std::function<bool(QRgb)>& inked = NotWhite) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (inked(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The sum over all pixels of how far each is from white.
inline long Darkness(const QImage& image) {
    long total = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) total += 255 - qGray(image.pixel(x, y));
    }
    return total;
}

// How many grey levels between black and white the image has: 0 for text drawn
// without antialiasing.
inline int InBetweenGreyLevels(const QImage& image) {
    QSet<int> levels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            if (grey > 0 && grey < 255) levels.insert(grey);
        }
    }
    return static_cast<int>(levels.size());
}

inline int DistinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

}  // namespace htmlpopup
