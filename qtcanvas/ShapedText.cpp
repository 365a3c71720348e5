/*
 * Lays the text out as one unwrapped left-to-right line, then keeps its glyph runs shifted onto
 * the baseline while uniting the glyph boxes into the ink rectangle. All of it happens in the
 * constructor; the accessors only read the result.
 */
#include "ShapedText.h"

#include <QPointF>
#include <QRawFont>
#include <QTextLayout>
#include <QTextLine>
#include <QTextOption>

namespace htmlpopup {

ShapedText::ShapedText(const QString& text, const QFont& font) {
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        hasControls_ =
            hasControls_ || category == QChar::Other_Control || category == QChar::Other_Format;
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // Without a line, the runs and the ink stay empty, but hasControls_ is already set.
    if (!line.isValid()) return;
    const qreal baseline = line.ascent();
    for (QGlyphRun run : layout.glyphRuns()) {
        QList<QPointF> positions = run.positions();
        const QRawFont face = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        for (qsizetype i = 0; i < positions.size(); ++i) {
            // The layout counts y from the line's top: with an ascent of 12, a glyph at y = 12
            // moves to 0. The ink box uses the shifted position.
            positions[i].ry() -= baseline;
            ink_ |= face.boundingRect(glyphs[i]).translated(positions[i]);
        }
        run.setPositions(positions);
        // Underline and strike-out are drawn as bands of their own, as the text
        // drawing that these shapes stand in for does.
        run.setUnderline(false);
        run.setStrikeOut(false);
        run.setOverline(false);
        runs_.append(run);
    }
}

}  // namespace htmlpopup
