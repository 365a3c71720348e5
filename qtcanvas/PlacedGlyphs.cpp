#include "PlacedGlyphs.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <cmath>

namespace htmlpopup {

namespace {

// How far every run is smeared sideways besides its extra weight, in device
// pixels: small antialiased stems come out paler than the bitmaps' without it.
constexpr qreal kDarkening = 0.35;

// The character starting at `index`: one code unit, or two for a surrogate pair.
QString CharacterAt(const QString& text, qsizetype index) {
    const bool pair = text[index].isHighSurrogate() && index + 1 < text.size() &&
                      text[index + 1].isLowSurrogate();
    return text.mid(index, pair ? 2 : 1);
}

char32_t CodePoint(const QString& character) {
    return character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                                 : character[0].unicode();
}

}  // namespace

PlacedGlyphs::PlacedGlyphs(const QFont& measuring, const QRawFont& face, qreal extraWeight)
    : advances_(measuring), face_(face), extraWeight_(extraWeight) {}

const PlacedGlyphs::Character& PlacedGlyphs::CharacterOf(const QString& text) const {
    const char32_t key = CodePoint(text);
    if (auto found = characters_.find(key); found != characters_.end()) return found->second;
    Character character;
    character.Advance = advances_.horizontalAdvance(text);
    const QList<quint32> glyphs = face_.glyphIndexesForString(text);
    if (glyphs.size() == 1 && glyphs[0] != 0) {
        character.Glyph = glyphs[0];
        // Centred in the advance it was measured with, which may be wider (the bold
        // bitmaps' advances around a regular glyph) or a little narrower.
        const QList<QPointF> own =
            face_.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        character.Inset = (character.Advance - own.value(0).x() - extraWeight_) / 2;
    }
    return characters_.emplace(key, character).first->second;
}

void PlacedGlyphs::Paint(QPainter& painter, QPointF origin, const QString& text,
                         const QColor& color, std::vector<Missing>& missing) const {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    qreal x = 0;
    for (qsizetype i = 0; i < text.size();) {
        const QString unit = CharacterAt(text, i);
        const Character& character = CharacterOf(unit);
        if (character.Glyph != 0) {
            glyphs.append(character.Glyph);
            positions.append(QPointF(x + character.Inset, 0));
        } else {
            missing.push_back(Missing{i, unit.size(), x});
        }
        x += character.Advance;
        i += unit.size();
    }
    if (glyphs.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(face_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    const qreal devicePixel = 1 / std::sqrt(std::abs(painter.deviceTransform().determinant()));
    const qreal smear = extraWeight_ + kDarkening * devicePixel;
    painter.save();
    painter.setPen(color);
    // Copies at most half a device pixel apart leave no seam between them.
    const int steps = static_cast<int>(std::ceil(smear / (devicePixel / 2)));
    for (int step = 0; step <= steps; ++step)
        painter.drawGlyphRun(origin + QPointF(smear * step / steps, 0), run);
    painter.restore();
}

int PlacedGlyphs::InkRight(const QString& text) const {
    qreal right = 0;
    bool inked = false;
    qreal x = 0;
    for (qsizetype i = 0; i < text.size();) {
        const QString unit = CharacterAt(text, i);
        const Character& character = CharacterOf(unit);
        const QRectF ink =
            character.Glyph != 0 ? face_.pathForGlyph(character.Glyph).boundingRect() : QRectF();
        if (!ink.isEmpty()) {
            right = inked ? std::max(right, x + character.Inset + ink.right())
                          : x + character.Inset + ink.right();
            inked = true;
        }
        x += character.Advance;
        i += unit.size();
    }
    // The smear is widest, a whole pixel's share, at one device pixel per pixel.
    return inked ? static_cast<int>(std::ceil(right + extraWeight_ + kDarkening)) : 0;
}

}  // namespace htmlpopup
