// The glyph outlines a font is drawn from where Qt's text drawing would not show
// it as it was measured: on devices with more than one pixel per layout pixel,
// turned, and for the small Tahoma sizes that are measured from hand-made bitmaps
// but have no italic bitmaps. The outlines come from one outline face; a slant
// and an extra weight make italic and bold from an upright, regular face where
// the font's own italic or bold outlines are not usable.
//
// Glyphs are placed at the advances the measuring font gives each character, each
// centred in its advance, so a run drawn from outlines covers exactly the width
// it was measured with, at any device pixel ratio and angle, whatever advances
// the outline face has itself. They are filled antialiased; bold is the outline
// smeared sideways (thicker stems, the horizontal strokes and the gaps between
// them as they are, which is how bold faces differ from regular ones), and every
// outline a third of a device pixel more, which keeps small unhinted stems from
// coming out pale.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <optional>
#include <unordered_map>
#include <vector>

class QPainter;

namespace htmlpopup {

class GlyphOutlines {
public:
    // `measuring`: the font whose advances place the glyphs. `slant`: how far right
    // the outlines lean per pixel of height above the baseline (0: upright).
    // `extraWeight`: how far sideways the outlines are smeared (0: not at all).
    GlyphOutlines(const QFont& measuring, const QRawFont& face, qreal slant, qreal extraWeight);

    // The slant that makes italic from an upright face, the one FreeType's
    // synthetic italic uses (about 12 degrees).
    static constexpr qreal kItalicSlant = 0.2126;

    // A character of the text the face has no glyph for: where it is in the text
    // and where it goes, for the caller to draw it otherwise.
    struct Missing {
        qsizetype Index = 0;
        qsizetype Length = 1;  // 2 for a surrogate pair
        qreal X = 0;
    };

    // Paints `text` in `color` with its baseline's left end at `origin`.
    // Characters without a glyph are left out and added to `missing`.
    void Paint(QPainter& painter, QPointF origin, const QString& text, const QColor& color,
               std::vector<Missing>& missing) const;

    // How far right of its start the ink of `text` reaches as Paint paints it on a
    // device with one pixel per layout pixel (or more), rounded up; 0 for a text
    // without ink.
    int InkRight(const QString& text) const;

private:
    struct Glyph {
        QPainterPath Outline;  // slanted, its origin on the baseline
        qreal Advance = 0;     // the outline face's own
    };
    const std::optional<Glyph>& GlyphOf(const QString& character) const;
    QPainterPath TextPath(const QString& text, std::vector<Missing>* missing) const;

    QFontMetricsF advances_;
    QRawFont face_;
    qreal slant_;
    qreal extraWeight_;
    // By character; empty when the face has no glyph for it.
    mutable std::unordered_map<char32_t, std::optional<Glyph>> glyphs_;
};

}  // namespace htmlpopup
