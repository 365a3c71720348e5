#include "GlyphBatch.h"

#include <QPainter>

namespace htmlpopup {

namespace {
constexpr qsizetype kLineGlyphs = 128;
}  // namespace

void GlyphBatch::Add(QPainter& painter, const QGlyphRun& run, QPointF origin, const QColor& color) {
    if (!glyphs_.isEmpty() && (run.rawFont() != face_ || color != color_ || run.flags() != flags_))
        Flush(painter);
    if (glyphs_.isEmpty()) {
        face_ = run.rawFont();
        color_ = color;
        flags_ = run.flags();
        // Room for a line of words, kept from one batch to the next.
        glyphs_.reserve(kLineGlyphs);
        positions_.reserve(kLineGlyphs);
    }
    glyphs_.append(run.glyphIndexes());
    for (const QPointF& position : run.positions()) positions_.append(position + origin);
}

void GlyphBatch::Flush(QPainter& painter) {
    if (glyphs_.isEmpty()) return;
    {
        QGlyphRun run;
        run.setRawFont(face_);
        run.setFlags(flags_);
        run.setGlyphIndexes(glyphs_);
        run.setPositions(positions_);
        painter.setPen(color_);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }  // the run shares the lists until here: cleared alone, they keep their room
    glyphs_.clear();
    positions_.clear();
}

}  // namespace htmlpopup
