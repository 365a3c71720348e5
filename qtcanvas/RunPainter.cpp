#include "RunPainter.h"

#include <QPainter>
#include <cmath>
#include <vector>

#include "LayoutPixels.h"

namespace htmlpopup {

namespace {

bool DrawsFromOutlines(const QPainter& painter, const ResolvedFont& font) {
    return font.FromBitmapStrike() && (!OneDevicePixelPerPixel(painter) || font.Font().italic());
}

// A line band `thickness` high centred on `centre`, from x to x + width, its
// edges on whole layout pixels like Qt's own decorations.
QRectF Band(qreal x, qreal width, qreal centre, qreal thickness) {
    const qreal top = std::round(centre - thickness / 2);
    return QRectF(x, top, width, thickness);
}

}  // namespace

// Underline and strike-out where Qt's text drawing puts them: the underline
// below the baseline by the face's underline position rounded up, the strike-out
// a third of the ascent above it.
std::vector<QRectF> DecorationBands(const RunPiece& piece, const ResolvedFont& font,
                                    QPointF cellTopLeft) {
    std::vector<QRectF> bands;
    const bool underline = font.Font().underline() || piece.Underlined;
    const bool strikeOut = font.Font().strikeOut();
    if (!underline && !strikeOut) return bands;
    const QFontMetrics& metrics = font.Metrics();
    const qreal baseline = cellTopLeft.y() + font.Ascent();
    const qreal x = cellTopLeft.x() + piece.X;
    const qreal thickness = std::max(1, metrics.lineWidth());
    if (underline)
        bands.push_back(Band(x, piece.Width, baseline + metrics.underlinePos() + 0.5, thickness));
    if (strikeOut)
        bands.push_back(Band(x, piece.Width, baseline - metrics.ascent() / 3.0, thickness));
    return bands;
}

namespace {

// The bands over the piece's glyphs, the painter's origin on the run's text cell.
void PaintDecorations(QPainter& painter, const RunPiece& piece, const ResolvedFont& font,
                      const QColor& color) {
    for (const QRectF& band : DecorationBands(piece, font, QPointF()))
        painter.fillRect(band, color);
}

// Underline and strike-out are drawn here, as from outlines: Qt would draw
// them where the fallback font of a character the face lacks puts them, which
// for an ideograph can lie below the text cell and be cut off.
void PaintWithQt(QPainter& painter, const MeasuredRun& layout, const ResolvedFont& font,
                 const QColor& color) {
    QFont plain = font.Font();
    plain.setUnderline(false);
    plain.setStrikeOut(false);
    painter.setFont(plain);
    painter.setPen(color);
    for (const RunPiece& piece : layout.Pieces()) {
        painter.drawText(QPoint(piece.X, font.Ascent()), piece.Text);
        PaintDecorations(painter, piece, font, color);
    }
}

void PaintFromOutlines(QPainter& painter, const MeasuredRun& layout, const ResolvedFont& font,
                       const QColor& color) {
    // Characters the outline face lacks are drawn by Qt with its fallback fonts.
    QFont fallback = font.Font();
    fallback.setStyleStrategy(QFont::PreferNoShaping);
    fallback.setUnderline(false);
    fallback.setStrikeOut(false);
    std::vector<PlacedGlyphs::Missing> missing;
    for (const RunPiece& piece : layout.Pieces()) {
        missing.clear();
        font.OutlineGlyphs().Paint(painter, QPointF(piece.X, font.Ascent()), piece.Text, color,
                                   missing);
        if (!missing.empty()) {
            painter.setFont(fallback);
            painter.setPen(color);
        }
        for (const PlacedGlyphs::Missing& character : missing) {
            painter.drawText(QPointF(piece.X + character.X, font.Ascent()),
                             piece.Text.mid(character.Index, character.Length));
        }
        PaintDecorations(painter, piece, font, color);
    }
}

}  // namespace

bool PaintsShaped(const QPainter& painter, const MeasuredRun& layout, const ResolvedFont& font,
                  QPoint cellTopLeft, const QRect& clip) {
    if (DrawsFromOutlines(painter, font) || painter.layoutDirection() == Qt::RightToLeft)
        return false;
    // The glyphs are measured at the layout's size. A device with other pixels
    // renders and hints them at its own: a layout pixel to spare around them.
    const int spare = OneDevicePixelPerPixel(painter) ? 0 : 1;
    for (const RunPiece& piece : layout.Pieces()) {
        for (const QRectF& band : DecorationBands(piece, font, cellTopLeft))
            if (!clip.contains(band.toAlignedRect().adjusted(-spare, -spare, spare, spare)))
                return false;
        const ShapedText& shaped = font.Shaped(piece.Text);
        if (shaped.HasControls()) return false;
        const QRectF ink = shaped.InkBounds().translated(cellTopLeft.x() + piece.X,
                                                         cellTopLeft.y() + font.Ascent());
        if (!ink.isEmpty() &&
            !clip.contains(ink.toAlignedRect().adjusted(-spare, -spare, spare, spare)))
            return false;
    }
    return true;
}

void PaintRunPieces(QPainter& painter, const MeasuredRun& layout, const ResolvedFont& font,
                    const QColor& color) {
    painter.save();
    if (DrawsFromOutlines(painter, font)) {
        PaintFromOutlines(painter, layout, font, color);
    } else {
        PaintWithQt(painter, layout, font, color);
    }
    painter.restore();
}

}  // namespace htmlpopup
