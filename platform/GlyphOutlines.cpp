#include "GlyphOutlines.h"

#include <QPainter>
#include <QPen>
#include <QTransform>
#include <cmath>

namespace htmlpopup {

namespace {

// How far every outline is smeared sideways besides its extra weight, in device
// pixels: unhinted small stems come out pale without it.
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

GlyphOutlines::GlyphOutlines(const QFont& measuring, const QRawFont& face, qreal slant,
                             qreal extraWeight)
    : advances_(measuring), face_(face), slant_(slant), extraWeight_(extraWeight) {}

const std::optional<GlyphOutlines::Glyph>& GlyphOutlines::GlyphOf(const QString& character) const {
    const char32_t key = CodePoint(character);
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
    std::optional<Glyph> glyph;
    const QList<quint32> indexes = face_.glyphIndexesForString(character);
    if (indexes.size() == 1 && indexes[0] != 0) {
        // Leaning right: a point h pixels above the baseline (y = -h) moves h * slant.
        const QTransform lean(1, 0, -slant_, 1, 0, 0);
        const QList<QPointF> advance =
            face_.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics);
        glyph = Glyph{lean.map(face_.pathForGlyph(indexes[0])), advance.value(0).x()};
    }
    return glyphs_.emplace(key, std::move(glyph)).first->second;
}

QPainterPath GlyphOutlines::TextPath(const QString& text, std::vector<Missing>* missing) const {
    QPainterPath path;
    qreal x = 0;
    for (qsizetype i = 0; i < text.size();) {
        const QString character = CharacterAt(text, i);
        const qreal advance = advances_.horizontalAdvance(character);
        const std::optional<Glyph>& glyph = GlyphOf(character);
        if (glyph) {
            // Centred in the advance it was measured with, which may be wider (the
            // bold bitmaps' advances around a regular outline) or a little narrower.
            const qreal inset = (advance - glyph->Advance - extraWeight_) / 2;
            path.addPath(glyph->Outline.translated(x + inset, 0));
        } else if (missing != nullptr) {
            missing->push_back(Missing{i, character.size(), x});
        }
        x += advance;
        i += character.size();
    }
    return path;
}

void GlyphOutlines::Paint(QPainter& painter, QPointF origin, const QString& text,
                          const QColor& color, std::vector<Missing>& missing) const {
    const QPainterPath path = TextPath(text, &missing).translated(origin);
    const qreal devicePixel = 1 / std::sqrt(std::abs(painter.deviceTransform().determinant()));
    const qreal smear = extraWeight_ + kDarkening * devicePixel;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Copies at most half a device pixel apart leave no seam between them.
    const int steps = static_cast<int>(std::ceil(smear / (devicePixel / 2)));
    for (int step = 0; step <= steps; ++step) {
        painter.drawPath(path.translated(smear * step / steps, 0));
    }
    painter.restore();
}

int GlyphOutlines::InkRight(const QString& text) const {
    const QPainterPath path = TextPath(text, nullptr);
    if (path.isEmpty()) return 0;
    // The darkening smear is widest, a whole pixel's share, at one device pixel
    // per pixel.
    return static_cast<int>(std::ceil(path.boundingRect().right() + extraWeight_ + kDarkening));
}

}  // namespace htmlpopup
