#include "QtCanvas.h"

#include <QBrush>
#include <QByteArray>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPolygon>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "BitmapImage.h"
#include "LayoutPixels.h"
#include "MeasuredRun.h"
#include "RunPainter.h"
#include "SystemColors.h"
#include "TileCorners.h"

namespace htmlpopup {

namespace {

constexpr int kDefaultPixelsPerInch = 96;

// Qt counts its rectangles' widths in int and places glyphs in 26.6 fixed point,
// while the layout may reach any int (a rectangle to 2147483647, a tab far to the
// right). Coordinates are kept within this distance of the origin, far past any
// paint device, so that nothing Qt computes from them can overflow.
constexpr int kCoordinateLimit = 1 << 24;

int Bounded(int coordinate) {
    return std::clamp(coordinate, -kCoordinateLimit, kCoordinateLimit);
}

TRect Bounded(const TRect& rect) {
    return TRect{Bounded(rect.Left), Bounded(rect.Top), Bounded(rect.Right), Bounded(rect.Bottom)};
}

// The bits of the text flags that change a run's width, and the encoding.
int WidthMode(unsigned flags, TextEncoding encoding) {
    return ((flags & TextFlag::NoPrefix) != 0 ? 1 : 0) |
           ((flags & TextFlag::ExpandTabs) != 0 ? 2 : 0) | (encoding == TextEncoding::Utf8 ? 4 : 0);
}

QRect ToQRect(const TRect& rect) {
    return QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
}

bool SameFace(const TFont& a, const TFont& b) {
    return a.Name == b.Name && a.Size == b.Size && a.Style == b.Style;
}

// The bitmap or its larger size that DrawBitmap draws into a rectangle of `size`.
const Bitmap& DeviceBitmap(const QPainter& painter, const Bitmap& bitmap, TSize size) {
    if (OneDevicePixelPerPixel(painter)) return bitmap;
    const QSizeF device =
        painter.deviceTransform().mapRect(QRectF(0, 0, size.Width, size.Height)).size();
    return BitmapForDeviceSize(bitmap, static_cast<int>(std::ceil(device.width())),
                               static_cast<int>(std::ceil(device.height())));
}

}  // namespace

QtCanvas::QtCanvas(QPainter& painter) : painter_(&painter) {
    TakePainterState();
}

QtCanvas::QtCanvas(QPaintDevice& device)
    : ownedPainter_(std::make_unique<QPainter>(&device)), painter_(ownedPainter_.get()) {
    TakePainterState();
}

void QtCanvas::TakePainterState() {
    painter_->save();
    hadClip_ = painter_->hasClipping();
    if (hadClip_) baseClip_ = painter_->clipRegion();
    paintBounds_ = PaintBounds();
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
}

QtCanvas::~QtCanvas() {
    FlushGlyphs();
    painter_->restore();
}

void QtCanvas::SetFont(const TFont& font) {
    if (font == font_) return;
    if (!SameFace(font, font_)) resolved_.reset();
    font_ = font;
    // The platform selects the canvas font anew after any change, which ends a
    // turned font.
    turnedAngle_.reset();
}

const ResolvedFont& QtCanvas::CurrentFont() {
    if (!resolved_) resolved_ = ResolveFace(font_);
    return *resolved_;
}

// Markup switches between a few faces again and again (bold on and off, a font
// tag and back): the faces this canvas used are kept at hand, so a switch does
// not go through the resolver's shared table each time.
std::shared_ptr<const ResolvedFont> QtCanvas::ResolveFace(const TFont& font) {
    for (const UsedFace& used : usedFaces_)
        if (SameFace(used.Font, font)) return used.Resolved;
    const bool standIn =
        qtFont_ && font.Name == qtFontStandIn_.Name && font.Size == qtFontStandIn_.Size;
    std::shared_ptr<const ResolvedFont> resolved =
        standIn ? FontResolver::ResolveQtFont(*qtFont_, font.Style, PixelsPerInchY())
                : FontResolver::Resolve(font, PixelsPerInchY(), encoding_);
    if (usedFaces_.size() >= kMaxUsedFaces) usedFaces_.erase(usedFaces_.begin());
    usedFaces_.push_back(UsedFace{font, resolved});
    return resolved;
}

int QtCanvas::TextHeight(const std::string&) {
    return CurrentFont().LineHeight();
}

int QtCanvas::TextWidth(const std::string& text) {
    return CachedWidth(text, TextFlag::NoPrefix);
}

int QtCanvas::CachedWidth(const std::string& text, unsigned flags) {
    const ResolvedFont& font = CurrentFont();
    if (!widthCacheEnabled_) return MeasuredRun(text, flags, font, encoding_).Width();
    const int mode = WidthMode(flags, encoding_);
    if (std::optional<int> width = font.CachedWidth(mode, text)) return *width;
    const int width = MeasuredRun(text, flags, font, encoding_).Width();
    font.StoreWidth(mode, text, width);
    return width;
}

TSize QtCanvas::MeasureRun(const std::string& text, unsigned flags) {
    const ResolvedFont& font = CurrentFont();
    const int height =
        (flags & TextFlag::ExternalLeading) != 0 ? font.LineHeight() : font.CellHeight();
    return TSize{CachedWidth(text, flags), height};
}

void QtCanvas::DrawRun(const std::string& text, const TRect& givenRect, unsigned flags) {
    const TRect rect = Bounded(givenRect);
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
    // An upright run draws within its rectangle: beside the part being painted
    // (the words around a hovered anchor) it changes no pixel.
    if (Upright() && !ToQRect(rect).intersects(paintBounds_)) return;
    const ResolvedFont& font = CurrentFont();
    // Most runs are a word and its space: laid out as one piece of the width
    // already measured, without measuring the text again.
    std::optional<MeasuredRun> plain =
        widthCacheEnabled_
            ? MeasuredRun::Plain(text, flags, CachedWidth(text, flags), font, encoding_)
            : std::nullopt;
    MeasuredRun layout = plain ? std::move(*plain) : MeasuredRun(text, flags, font, encoding_);
    if ((flags & TextFlag::EndEllipsis) != 0) layout.EndEllipsis(rect.Width());
    const int top = (flags & TextFlag::Bottom) != 0 ? rect.Bottom - font.CellHeight() : rect.Top;
    const QRect clip = ToQRect(rect);
    DrawLayout(layout, QPoint(rect.Left, top), &clip);
}

void QtCanvas::DrawPlainText(const std::string& text, const TRect& rect) {
    const ResolvedFont& font = CurrentFont();
    MeasuredRun layout(text, TextFlag::NoPrefix, font, encoding_);
    DrawLayout(layout, QPoint(Bounded(rect.Left), Bounded(rect.Top)), nullptr);
}

// Paints a laid-out run with its text cell's top left at `cellTopLeft`: the cell
// filled while the brush is solid, then the pieces in the font colour. While a
// turned font is selected all of it turns about that corner, the clip rectangle
// with it, so that the whole run shows at any angle, as it does unturned.
void QtCanvas::DrawLayout(const MeasuredRun& layout, QPoint cellTopLeft, const QRect* clip) {
    const ResolvedFont& font = CurrentFont();
    if (Upright() && clip != nullptr && PaintsShaped(*painter_, layout, font, cellTopLeft, *clip)) {
        // The kept shapes, with no painter state to save: the clip would cut nothing.
        // The glyphs join those of the runs before (a fill goes under them first).
        const QRect cell(cellTopLeft, QSize(layout.Width(), font.CellHeight()));
        if (!brushClear_ && layout.Width() > 0) {
            FlushGlyphs();
            painter_->fillRect(cell & *clip, ToQColor(brushColor_));
        }
        const QColor color = ToQColor(font_.Color);
        if (color.alpha() == 0) return;
        for (const RunPiece& piece : layout.Pieces()) {
            const QPointF origin(cellTopLeft.x() + piece.X, cellTopLeft.y() + font.Ascent());
            const ShapedText& shaped = font.Shaped(piece.Text);
            // Glyphs whose ink, with a pixel to spare, lies beside the part being
            // painted change no pixel.
            const QRect ink = shaped.InkBounds().translated(origin).toAlignedRect();
            if (ink.adjusted(-1, -1, 1, 1).intersects(paintBounds_)) {
                for (const QGlyphRun& run : shaped.Runs())
                    glyphs_.Add(*painter_, run, origin, color);
            }
            const std::vector<QRectF> bands = DecorationBands(piece, font, cellTopLeft);
            if (!bands.empty()) FlushGlyphs();  // the bands go over the glyphs
            for (const QRectF& band : bands) painter_->fillRect(band, color);
        }
        return;
    }
    FlushGlyphs();
    painter_->save();
    painter_->translate(cellTopLeft);
    const int angle = turnedAngle_ ? *turnedAngle_ % 360 : 0;
    if (angle != 0) painter_->rotate(-angle);
    if (clip != nullptr) painter_->setClipRect(clip->translated(-cellTopLeft), Qt::IntersectClip);
    if (!brushClear_ && layout.Width() > 0) {
        painter_->fillRect(QRect(0, 0, layout.Width(), font.CellHeight()), ToQColor(brushColor_));
    }
    const QColor color = ToQColor(font_.Color);
    if (color.alpha() > 0) PaintRunPieces(*painter_, layout, font, color);
    painter_->restore();
}

void QtCanvas::SetBrushColor(TColor color) {
    brushColor_ = color;
    brushClear_ = color == clNone;
}

void QtCanvas::FillBand(int left, int top, int right, int bottom, const QColor& color) {
    if (right <= left || bottom <= top || color.alpha() == 0) return;
    painter_->fillRect(QRect(left, top, right - left, bottom - top), color);
}

void QtCanvas::Rectangle(const TRect& givenRect) {
    FlushGlyphs();
    const TRect rect = Bounded(givenRect);
    const int l = rect.Left, t = rect.Top, r = rect.Right, b = rect.Bottom;
    if (r <= l || b <= t) return;
    if (!brushClear_) FillBand(l, t, r, b, ToQColor(brushColor_));
    // The pen is centred on the outline through the outer pixels, Left to
    // Right - 1 and Top to Bottom - 1.
    const QColor pen = ToQColor(penColor_);
    const int w = std::clamp(penWidth_, 1, kCoordinateLimit);
    const int o = w / 2;
    FillBand(l - o, t - o, r - 1 - o + w, t - o + w, pen);
    FillBand(l - o, b - 1 - o, r - 1 - o + w, b - 1 - o + w, pen);
    FillBand(l - o, t - o, l - o + w, b - 1 - o + w, pen);
    FillBand(r - 1 - o, t - o, r - 1 - o + w, b - 1 - o + w, pen);
}

void QtCanvas::FillRect(const TRect& givenRect) {
    FlushGlyphs();
    const TRect rect = Bounded(givenRect);
    if (!brushClear_) FillBand(rect.Left, rect.Top, rect.Right, rect.Bottom, ToQColor(brushColor_));
}

void QtCanvas::MoveTo(int x, int y) {
    position_ = QPoint(Bounded(x), Bounded(y));
}

void QtCanvas::LineTo(int x, int y) {
    FlushGlyphs();
    const QPoint to(Bounded(x), Bounded(y));
    const QColor color = ToQColor(penColor_);
    if (color.alpha() > 0) {
        if (penWidth_ <= 1) {
            DrawPixelLine(position_, to);
        } else {
            painter_->save();
            painter_->setPen(QPen(color, std::min(penWidth_, kCoordinateLimit), Qt::SolidLine,
                                  Qt::RoundCap, Qt::RoundJoin));
            painter_->drawLine(position_, to);
            painter_->restore();
        }
    }
    position_ = to;
}

// A one-pixel line that stops short of its end point, as the platform draws it.
// A level or upright line (a rule as wide as the layout) is first cut to what
// the device can show, so that its pixels are not listed far beyond it.
void QtCanvas::DrawPixelLine(QPoint from, QPoint to) {
    if (from.y() == to.y() || from.x() == to.x()) {
        if (!CutToVisibleArea(from, to)) return;
    }
    QPolygon points;
    const int dx = std::abs(to.x() - from.x()), sx = from.x() < to.x() ? 1 : -1;
    const int dy = -std::abs(to.y() - from.y()), sy = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    for (QPoint p = from; p != to;) {
        points.append(p);
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            p.rx() += sx;
        }
        if (doubled <= dx) {
            error += dx;
            p.ry() += sy;
        }
    }
    FillLayoutPixels(*painter_, points, ToQColor(penColor_));
}

// Every other pixel of the frame inverted, in a checkerboard tied to the device
// origin, so that the same call again puts the pixels back.
// Only the part of the frame the device can show is walked.
void QtCanvas::DrawFocusRect(const TRect& givenRect) {
    FlushGlyphs();
    const TRect rect = Bounded(givenRect);
    const int l = rect.Left, t = rect.Top, r = rect.Right, b = rect.Bottom;
    if (r <= l || b <= t) return;
    const QRect visible = VisibleArea();
    QPolygon points;
    auto add = [&points](int x, int y) {
        if (((x + y) & 1) == 0) points.append(QPoint(x, y));
    };
    for (int x = std::max(l, visible.left()); x < std::min(r, visible.right() + 1); ++x) {
        add(x, t);
        if (b - 1 > t) add(x, b - 1);
    }
    for (int y = std::max(t + 1, visible.top()); y < std::min(b - 1, visible.bottom() + 1); ++y) {
        add(l, y);
        if (r - 1 > l) add(r - 1, y);
    }
    painter_->save();
    painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    FillLayoutPixels(*painter_, points, Qt::white);
    painter_->restore();
}

// Where a layout pixel is a device pixel the bitmap is drawn as it is; on other
// devices from its size that suits the device pixels it covers, smoothly scaled.
void QtCanvas::DrawBitmap(const TRect& givenRect, const Bitmap& bitmap, bool transparent) {
    FlushGlyphs();
    const TRect rect = Bounded(givenRect);
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
    const QRect target = ToQRect(rect);
    const QImage view =
        ImageViewOfBitmap(DeviceBitmap(*painter_, bitmap, TSize{target.width(), target.height()}));
    if (view.isNull()) return;
    painter_->save();
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, !OneDevicePixelPerPixel(*painter_));
    if (transparent) {
        painter_->drawImage(target, view);
    } else {
        // Drawn opaque, the stored colour values as they are: the alpha byte is set.
        QImage opaque(view.size(), QImage::Format_RGB32);
        for (int y = 0; y < view.height(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(view.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(opaque.scanLine(y));
            for (int x = 0; x < view.width(); ++x) to[x] = from[x] | 0xFF000000u;
        }
        painter_->drawImage(target, opaque);
    }
    painter_->restore();
}

namespace {

// Where the step after the last corner from `first` on before `end` starts.
int EndOfSteps(int first, int end, int step) {
    const long long last = end - 1 - (static_cast<long long>(end) - 1 - first) % step;
    return ClampAdd(static_cast<int>(last), step);
}

// One step of tiles at the device's resolution, the tile drawn there as often as
// tiles before it in its row and the rows above reach into it, the later on top;
// transparent where no tile covers it.
QImage StepOfTiles(const QPainter& painter, TSize step, TSize tile, const Bitmap& bitmap) {
    const QImage image = ImageViewOfBitmap(DeviceBitmap(painter, bitmap, tile));
    const QSizeF device =
        painter.deviceTransform().mapRect(QRectF(0, 0, step.Width, step.Height)).size();
    QImage period(std::max(1, static_cast<int>(std::lround(device.width()))),
                  std::max(1, static_cast<int>(std::lround(device.height()))),
                  QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || period.isNull()) return QImage();
    period.fill(Qt::transparent);
    QPainter onPeriod(&period);
    onPeriod.setRenderHint(QPainter::SmoothPixmapTransform, !OneDevicePixelPerPixel(painter));
    onPeriod.scale(double(period.width()) / step.Width, double(period.height()) / step.Height);
    for (int row = (tile.Height - 1) / step.Height; row >= 0; --row)
        for (int column = (tile.Width - 1) / step.Width; column >= 0; --column)
            onPeriod.drawImage(
                QRect(-column * step.Width, -row * step.Height, tile.Width, tile.Height), image);
    return period;
}

// Fills `rect` with `period` repeated every step from `origin`.
void FillWithSteps(QPainter& painter, const QImage& period, QPoint origin, TSize step,
                   const TRect& rect) {
    if (period.isNull()) return;
    QBrush brush(period);
    brush.setTransform(
        QTransform::fromTranslate(origin.x(), origin.y())
            .scale(double(step.Width) / period.width(), double(step.Height) / period.height()));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !OneDevicePixelPerPixel(painter));
    painter.fillRect(ToQRect(rect), brush);
}

}  // namespace

void QtCanvas::DrawTiledBitmap(const TRect& corners, TSize step, TSize tile, const Bitmap& bitmap) {
    FlushGlyphs();
    if (step.Width <= 0 || step.Height <= 0 || tile.Width <= 0 || tile.Height <= 0) return;
    const TRect shown = ClipBox();
    const auto [left, right] =
        ShownCorners(corners.Left, corners.Right, step.Width, tile.Width, shown.Left, shown.Right);
    const auto [top, bottom] = ShownCorners(corners.Top, corners.Bottom, step.Height, tile.Height,
                                            shown.Top, shown.Bottom);
    if (left >= right || top >= bottom) return;
    const TRect area =
        TRect{left, top, EndOfSteps(left, right, step.Width), EndOfSteps(top, bottom, step.Height)}
            .Intersected(shown);
    painter_->save();
    painter_->setClipRect(ToQRect(area), Qt::IntersectClip);
    if (step == tile) {
        FillWithSteps(*painter_, ImageViewOfBitmap(DeviceBitmap(*painter_, bitmap, tile)),
                      QPoint(left, top), step, area);
        painter_->restore();
        return;
    }
    // Tiles that overlap or leave gaps: a step of them with every tile that covers
    // it fills all but the band along the top and left edges, where fewer tiles
    // cover a pixel; there they are drawn one by one. When a step has more pixels
    // than the area, there are few tiles, all drawn one by one.
    TRect inside{area.Right, area.Bottom, area.Right, area.Bottom};
    if (static_cast<long long>(step.Width) * step.Height <=
        static_cast<long long>(area.Right - area.Left) * (area.Bottom - area.Top)) {
        inside.Left =
            std::max(area.Left, ClampAdd(left, (tile.Width - 1) / step.Width * step.Width));
        inside.Top =
            std::max(area.Top, ClampAdd(top, (tile.Height - 1) / step.Height * step.Height));
        painter_->save();
        painter_->setClipRect(ToQRect(inside), Qt::IntersectClip);
        FillWithSteps(*painter_, StepOfTiles(*painter_, step, tile, bitmap), QPoint(left, top),
                      step, inside);
        painter_->restore();
        painter_->setClipRegion(QRegion(ToQRect(area)).subtracted(QRegion(ToQRect(inside))),
                                Qt::IntersectClip);
    }
    for (int y = top; y < bottom; y = ClampAdd(y, step.Height)) {
        for (int x = left; x < right && (y < inside.Top || x < inside.Left);
             x = ClampAdd(x, step.Width))
            DrawBitmap(TRect{x, y, ClampAdd(x, tile.Width), ClampAdd(y, tile.Height)}, bitmap);
    }
    painter_->restore();
}

void QtCanvas::SetClipRect(const TRect& givenRect) {
    FlushGlyphs();
    const TRect rect = Bounded(givenRect);
    const QRegion region =
        rect.Right > rect.Left && rect.Bottom > rect.Top ? QRegion(ToQRect(rect)) : QRegion();
    painter_->setClipRegion(hadClip_ ? baseClip_.intersected(region) : region);
}

void QtCanvas::ClearClip() {
    FlushGlyphs();
    if (hadClip_) {
        painter_->setClipRegion(baseClip_);
    } else {
        painter_->setClipping(false);
    }
}

// What the device can show, in the canvas's coordinates, with a pixel to spare
// (more where a transformation turns or shrinks it): a superset of every pixel
// that drawing can change.
QRect QtCanvas::VisibleArea() const {
    const QRect limits(QPoint(-kCoordinateLimit, -kCoordinateLimit),
                       QPoint(kCoordinateLimit, kCoordinateLimit));
    // The engine draws on what holds the pixels (an image, a pixmap, a window's
    // backing store), measured in device pixels; the device transformation leads
    // there from the canvas's coordinates, through a widget's place in its window
    // and the device pixel ratio.
    const QPaintEngine* engine = painter_->paintEngine();
    const QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
    bool invertible = false;
    const QTransform toCanvas = painter_->deviceTransform().inverted(&invertible);
    if (device == nullptr || !invertible) return limits;
    const QRectF deviceArea(0, 0, device->width(), device->height());
    return toCanvas.mapRect(deviceArea).toAlignedRect().adjusted(-1, -1, 1, 1) & limits;
}

// The part of the canvas whose pixels painting can change, as the canvas starts:
// the visible area within the painter's clip and the region a paint event
// repaints (the engine's system clip, in device pixels).
QRect QtCanvas::PaintBounds() const {
    QRect bounds = VisibleArea();
    if (painter_->hasClipping()) bounds &= painter_->clipBoundingRect().toAlignedRect();
    const QPaintEngine* engine = painter_->paintEngine();
    if (engine == nullptr || engine->systemClip().isEmpty()) return bounds;
    bool invertible = false;
    const QTransform toCanvas = painter_->deviceTransform().inverted(&invertible);
    if (!invertible) return bounds;
    return bounds & toCanvas.mapRect(QRectF(engine->systemClip().boundingRect()))
                        .toAlignedRect()
                        .adjusted(-1, -1, 1, 1);
}

// Cuts a level or upright line from `from` up to, not including, `to` to the
// visible area, keeping its direction; false when none of it shows.
bool QtCanvas::CutToVisibleArea(QPoint& from, QPoint& to) const {
    const QRect visible = VisibleArea();
    const bool level = from.y() == to.y();
    const int across = level ? from.y() : from.x();
    if (across < (level ? visible.top() : visible.left()) ||
        across > (level ? visible.bottom() : visible.right()))
        return false;
    // Along the line, one pixel past the visible area on either side.
    const int low = (level ? visible.left() : visible.top()) - 1;
    const int high = (level ? visible.right() : visible.bottom()) + 1;
    int start = level ? from.x() : from.y();
    int end = level ? to.x() : to.y();
    if (start <= end) {
        start = std::max(start, low);
        end = std::min(end, high);
        if (start >= end) return false;
    } else {
        start = std::min(start, high);
        end = std::max(end, low);
        if (start <= end) return false;
    }
    from = level ? QPoint(start, across) : QPoint(across, start);
    to = level ? QPoint(end, across) : QPoint(across, end);
    return true;
}

TRect QtCanvas::ClipBox() const {
    QRect box = VisibleArea();
    if (painter_->hasClipping()) box &= painter_->clipBoundingRect().toAlignedRect();
    if (box.isEmpty()) return TRect{};
    return TRect{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
}

int QtCanvas::PixelsPerInchX() const {
    if (ppiX_ > 0) return ppiX_;
    const QPaintDevice* device = painter_->device();
    return device != nullptr ? device->logicalDpiX() : kDefaultPixelsPerInch;
}

int QtCanvas::PixelsPerInchY() const {
    if (ppiY_ > 0) return ppiY_;
    const QPaintDevice* device = painter_->device();
    return device != nullptr ? device->logicalDpiY() : kDefaultPixelsPerInch;
}

void QtCanvas::SetPixelsPerInch(int x, int y) {
    ppiX_ = x;
    ppiY_ = y;
    resolved_.reset();
    usedFaces_.clear();
}

void QtCanvas::SetEncoding(TextEncoding encoding) {
    if (encoding == encoding_) return;
    encoding_ = encoding;
    resolved_.reset();
    usedFaces_.clear();
}

void QtCanvas::SetQtFont(const QFont& font) {
    qtFont_ = font;
    qtFontStandIn_ = FontResolver::StandIn(font, clBlack);
    resolved_.reset();
    usedFaces_.clear();
}

}  // namespace htmlpopup
