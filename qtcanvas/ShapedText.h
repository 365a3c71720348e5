// A text shaped once in a font and kept: the glyph runs Qt's text drawing makes
// of it (its own shaping, kerning and fallback fonts), with their baseline at 0
// and the text starting at 0, and the rectangle their ink can cover. Drawing the
// runs paints exactly what drawing the text with the font at the same point
// paints (less its underline and strike-out, which the runs leave to their
// caller), without shaping it again and without changing the painter's font.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QString>

namespace htmlpopup {

class ShapedText {
public:
    ShapedText(const QString& text, const QFont& font);

    const QList<QGlyphRun>& Runs() const { return runs_; }
    // The glyphs' bounding box, from the start of the baseline: the pixels it
    // touches are all the runs can paint.
    const QRectF& InkBounds() const { return ink_; }
    // Whether the text holds control or format characters (DEL, a soft
    // hyphen), which Qt's laid-out text places otherwise than its text drawing:
    // such a text is drawn as text.
    bool HasControls() const { return hasControls_; }

private:
    QList<QGlyphRun> runs_;
    QRectF ink_;
    bool hasControls_ = false;
};

}  // namespace htmlpopup
