// The glyphs a font is drawn with where Qt's text drawing would not show it as it
// was measured: on devices with more than one pixel per layout pixel, turned, and
// in italic for the small Tahoma sizes, which are measured from hand-made bitmaps
// but have no italic ones. The glyphs come from an outline face and are drawn as
// Qt glyph runs, so FreeType renders them at the device's resolution (and slants
// a face that has no italic) and Qt keeps them in its glyph cache.
//
// Each glyph is placed at the advance the measuring font gives its character,
// centred in it, so a run covers exactly the width it was measured with, at any
// device pixel ratio and angle, whatever advances the outline face has itself.
// Bold is the glyphs smeared sideways (thicker stems, the horizontal strokes and
// the gaps between them as they are, which is how bold faces differ from regular
// ones) where the outline face's own bold is not usable; every run is smeared a
// third of a device pixel more, which keeps small stems as dark as the bitmaps'.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <unordered_map>
#include <vector>

class QPainter;

namespace htmlpopup {

class PlacedGlyphs {
public:
    // `measuring`: the font whose advances place the glyphs. `face`: the outline
    // face drawn. `extraWeight`: how far sideways the glyphs are smeared for bold
    // (0: not at all).
    PlacedGlyphs(const QFont& measuring, const QRawFont& face, qreal extraWeight);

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
    struct Character {
        qreal Advance = 0;  // the measuring font's
        quint32 Glyph = 0;  // in the face; 0 when it has none
        qreal Inset = 0;    // from the start of the advance to the glyph's origin
    };
    const Character& CharacterOf(const QString& text) const;

    QFontMetricsF advances_;
    QRawFont face_;
    qreal extraWeight_;
    mutable std::unordered_map<char32_t, Character> characters_;
};

}  // namespace htmlpopup
