/*
 * Paints a list of layout pixels in one of two ways, chosen by the painter's device transform: as
 * pen points where it at most translates, otherwise as filled rectangles that the transform
 * scales, with neighbouring points merged first.
 */
#include "LayoutPixels.h"

#include <QPainter>
#include <QPen>
#include <QRect>
#include <QTransform>
#include <vector>

namespace htmlpopup {

namespace {

// The points as rectangles, neighbours along a row or a column joined (a line
// becomes one rectangle, a dotted frame stays points).
std::vector<QRect> JoinedPixels(const QPolygon& points) {
    std::vector<QRect> rects;
    for (const QPoint& p : points) {
        if (!rects.empty()) {
            QRect& last = rects.back();
            // Only the rectangle added last is tried, so points merge when they come in line
            // order: (0,0), (1,0), (2,0) give one 3x1 rectangle, while a repeated point gets a
            // rectangle of its own.
            if (last.height() == 1 && p.y() == last.top() &&
                (p.x() == last.right() + 1 || p.x() == last.left() - 1)) {
                last |= QRect(p, QSize(1, 1));
                continue;
            }
            if (last.width() == 1 && p.x() == last.left() &&
                (p.y() == last.bottom() + 1 || p.y() == last.top() - 1)) {
                last |= QRect(p, QSize(1, 1));
                continue;
            }
        }
        rects.emplace_back(p, QSize(1, 1));
    }
    return rects;
}

}  // namespace

bool OneDevicePixelPerPixel(const QPainter& painter) {
    // Qt orders the transform types by complexity, so this admits just TxNone and TxTranslate.
    return painter.deviceTransform().type() <= QTransform::TxTranslate;
}

void FillLayoutPixels(QPainter& painter, const QPolygon& points, const QColor& color) {
    if (OneDevicePixelPerPixel(painter)) {
        painter.save();
        painter.setPen(QPen(color, 0));
        painter.drawPoints(points);
        painter.restore();
        return;
    }
    for (const QRect& rect : JoinedPixels(points)) painter.fillRect(rect, color);
}

}  // namespace htmlpopup
