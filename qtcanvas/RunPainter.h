// Paints the pieces of a laid-out run in one colour, the painter's origin on the
// top left of the run's text cell.
//
// Two ways, chosen by what the painter maps a layout pixel to:
// - Qt's text drawing with the measuring font, wherever it draws the glyphs the
//   run was measured with: every outline face at any device pixel ratio and
//   angle (Qt lays text out at the font's own size and renders the glyphs at the
//   device's), and the small Tahoma sizes upright at one device pixel per layout
//   pixel, where their hand-made bitmaps are the face.
// - The outline face's glyphs placed at the measured advances (PlacedGlyphs),
//   for faces drawn from bitmap strikes everywhere else: at device
//   pixel ratios other than 1 (bitmaps have one size; doubled they are coarse,
//   and their bold outlines are not bold), turned (bitmaps do not turn), and in
//   italic (their italic was bitmaps sheared apart). Underline and strike-out
//   are then drawn as bands where Qt puts them.
// Either way a run covers exactly the width it was measured with, so the layout
// in layout pixels is the same at every ratio.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <vector>

#include "FontResolver.h"
#include "MeasuredRun.h"

class QPainter;

namespace htmlpopup {

void PaintRunPieces(QPainter& painter, const MeasuredRun& layout, const ResolvedFont& font,
                    const QColor& color);

// The bands of a piece's underline and strike-out, where Qt's text drawing puts
// them, with the text cell's top left at `cellTopLeft`; none when undecorated.
std::vector<QRectF> DecorationBands(const RunPiece& piece, const ResolvedFont& font,
                                    QPointF cellTopLeft);

// Whether the pieces, their text cell's top left at `cellTopLeft` (painter
// coordinates, upright), can be painted from their kept shapes
// (ResolvedFont::Shaped) without a clip: where Qt's text drawing paints the
// font, and all ink and decoration bands inside `clip`, so that
// leaving out the clip changes no pixel.
bool PaintsShaped(const QPainter& painter, const MeasuredRun& layout, const ResolvedFont& font,
                  QPoint cellTopLeft, const QRect& clip);

}  // namespace htmlpopup
