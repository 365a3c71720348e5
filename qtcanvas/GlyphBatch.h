// Glyphs of neighbouring text runs gathered into one Qt glyph run per face and
// colour, and painted when something else is to be drawn. A popup line is a row
// of words, each a run of its own; painted as one glyph run, its glyphs are
// blended in the same order at the same places as word by word, so the pixels
// are the same, at a fraction of the cost of a call per word.
#pragma once

#include <QColor>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>

class QPainter;

namespace htmlpopup {

class GlyphBatch {
public:
    // Adds `run` with its origin at `origin`; what was gathered in another face,
    // colour or with other flags is painted first.
    void Add(QPainter& painter, const QGlyphRun& run, QPointF origin, const QColor& color);
    // Paints what was gathered (in the painter's pen colour afterwards).
    void Flush(QPainter& painter);

private:
    QRawFont face_;
    QColor color_;
    QGlyphRun::GlyphRunFlags flags_;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
};

}  // namespace htmlpopup
