// Turns the renderer's font values into installed Qt fonts. The markup and the
// popup name Windows faces ("MS Sans Serif", "Tahoma", "Symbol"): they are drawn
// with the family "Tahoma" as fontconfig finds it (the old bitmap face "MS Sans
// Serif" too, as later versions of Windows did).
// Debian's fonts-wine has a Tahoma with hand-made bitmaps for the small sizes,
// which fontconfig sees once scripts/install-deps has configured it; without a
// Tahoma, fontconfig's substitute draws. Nothing is added to the application's
// font database. A resolved font also carries the cell metrics Windows'
// text drawing reports (ascent and descent from the face's Windows metrics,
// external leading, average character width for tab stops), a cache of run
// widths and the glyph outlines it is drawn from where its own glyphs do not do.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "PlacedGlyphs.h"
#include "ShapedText.h"
#include "TextEncoding.h"
#include "Types.h"

namespace htmlpopup {

// The Qt font chosen for a TFont, and whether its glyphs at that size are
// hand-made bitmaps (drawn without antialiasing, one pixel per device pixel).
struct ChosenFace {
    QFont Font;
    bool FromBitmapStrike = false;
};

// One TFont at one pixel density, ready to measure and draw. Shared by every
// canvas that uses the same face, size and style; used on the GUI thread only.
class ResolvedFont {
public:
    ResolvedFont(const ChosenFace& face, bool symbol);

    // The font runs are measured with, and drawn with wherever Qt's text drawing
    // shows it as measured.
    const QFont& Font() const { return font_; }
    const QFontMetrics& Metrics() const { return metrics_; }
    bool Symbol() const { return symbol_; }  // bytes mean what the Symbol font shows
    bool FromBitmapStrike() const { return fromBitmapStrike_; }

    // The glyphs the font is drawn with where its bitmaps or Qt's drawing would not
    // show it as measured. Faces drawn from bitmap strikes take the glyphs of the
    // family's regular face, slanted by FreeType for italic and smeared for bold:
    // the bitmaps are the design at these sizes, and the bold outlines that come
    // with them carry none of the bold weight. Other faces take their own.
    const PlacedGlyphs& OutlineGlyphs() const;
    // How far right of its start the ink of `text` reaches (in whole pixels) when
    // it leans further than its advances: for italic fonts, else 0.
    int InkRight(const QString& text) const;

    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    int ExternalLeading() const { return externalLeading_; }
    int AverageCharWidth() const { return averageCharWidth_; }
    // The text cell: ascent plus descent.
    int CellHeight() const { return ascent_ + descent_; }
    // The cell with the external leading: what a run measures and TextHeight gives.
    int LineHeight() const { return ascent_ + descent_ + externalLeading_; }

    // The text as Unicode: UTF-8 as it is, Windows-1252 by the code page of
    // this face.
    QString Decode(const std::string& text, TextEncoding encoding) const;

    // Remembered widths of texts measured in this font, one table for each
    // measuring mode (a small number below kWidthModes that the caller derives
    // from its flags). Bounded: a table is emptied when it grows large. Texts of
    // one byte are kept apart and found without hashing: the layout asks for the
    // width of a space after nearly every word.
    static constexpr int kWidthModes = 8;
    std::optional<int> CachedWidth(int mode, const std::string& text) const;
    void StoreWidth(int mode, const std::string& text, int width) const;

    // `text` shaped in this font, shaped at the first request and then kept
    // (bounded like the widths).
    const ShapedText& Shaped(const QString& text) const;

private:
    void ReadCellMetrics();

    QFont font_;
    QFontMetrics metrics_;
    bool symbol_;
    bool fromBitmapStrike_;
    mutable std::optional<PlacedGlyphs> outlineGlyphs_;
    int ascent_ = 0;
    int descent_ = 0;
    int externalLeading_ = 0;
    int averageCharWidth_ = 0;
    mutable std::array<std::unordered_map<std::string, int>, kWidthModes> widths_;
    mutable std::array<int, kWidthModes * 256> byteWidths_;  // -1: not measured
    mutable QHash<QString, ShapedText> shaped_;
};

class FontResolver {
public:
    // The resolved font for `font` drawn at `pixelsPerInch` (the vertical density,
    // which turns points into pixels), its name read in `encoding`. Cached: equal
    // requests share one object.
    static std::shared_ptr<const ResolvedFont> Resolve(
        const TFont& font, int pixelsPerInch, TextEncoding encoding = TextEncoding::Windows1252);
    // A Qt font drawn as it is: its family as written, at its exact size (its
    // pixel size, or its points, fractions included, at `pixelsPerInch`), in
    // `style` (which replaces its own weight, slant and lines).
    static std::shared_ptr<const ResolvedFont> ResolveQtFont(const QFont& font,
                                                             const TFontStyles& style,
                                                             int pixelsPerInch);
    // The font value that stands for a Qt font in the markup's layout: its family
    // in UTF-8, its size in whole points, its style, in `color`.
    static TFont StandIn(const QFont& font, TColor color);

    // The installed family that draws a font name.
    static QString FamilyFor(const std::string& name,
                             TextEncoding encoding = TextEncoding::Windows1252);

    // The em height in pixels of `points` at `pixelsPerInch`, as the platform
    // computes a font's height (MulDiv(points, ppi, 72)); kept between 1 and
    // kMaxPixelSize so that markup cannot ask for absurd glyphs.
    static int PixelSize(int points, int pixelsPerInch);

    static constexpr int kMaxPixelSize = 1000;

private:
    static std::shared_ptr<const ResolvedFont> Cached(std::string key, int pixelSize,
                                                      const TFontStyles& style,
                                                      const QString& family, bool symbol);
    static ChosenFace ChooseFont(const QString& family, int pixelSize, const TFontStyles& style);
    static QFont MakeFont(const QString& family, int pixelSize, const TFontStyles& style);
    static bool HasBitmapStrike(const QFont& qfont, int pixelSize);
};

}  // namespace htmlpopup
