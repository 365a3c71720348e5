/*
 * Splits a run into pieces and keeps a running width as the place of the next one. Ordinary
 * characters collect in a pending string, which is flushed before an underlined character or a
 * tab, so that pieces stay in text order. The ellipsis step works on the finished pieces and
 * measures with the same font.
 */
#include "RunLayout.h"

#include <algorithm>

#include "Canvas.h"

namespace htmlpopup {

namespace {

constexpr int kTabStopChars = 8;
const QString kEllipsis = QStringLiteral("...");

}  // namespace

// The layout keeps a reference to `font`, so the font must outlive it.
RunLayout::RunLayout(const QString& text, unsigned flags, const ResolvedFont& font) : font_(font) {
    const bool prefix = (flags & TextFlag::NoPrefix) == 0;
    const bool tabs = (flags & TextFlag::ExpandTabs) != 0;
    const int tabWidth = kTabStopChars * font.AverageCharWidth();
    QString pending;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (prefix && ch == QLatin1Char('&')) {
            if (i + 1 >= text.size()) break;  // a trailing "&" shows nothing
            ++i;
            if (text[i] == QLatin1Char('&')) {
                pending.append(text[i]);
                continue;
            }
            Flush(pending);
            Place(QString(text[i]), true);
        } else if (tabs && ch == QLatin1Char('\t') && tabWidth > 0) {
            Flush(pending);
            // Goes past the current stop even when exactly on it: with stops 48 apart, 50 moves to
            // 96, and so does 48.
            width_ = (width_ / tabWidth + 1) * tabWidth;
        } else {
            pending.append(ch);
        }
    }
    Flush(pending);
}

std::optional<RunLayout> RunLayout::Plain(const QString& text, unsigned flags, int width,
                                          const ResolvedFont& font) {
    if (text.isEmpty()) return std::nullopt;
    if ((flags & TextFlag::NoPrefix) == 0 && text.contains(QLatin1Char('&'))) return std::nullopt;
    if ((flags & TextFlag::ExpandTabs) != 0 && text.contains(QLatin1Char('\t')))
        return std::nullopt;
    // Ink is left at 0, so Width() gives back the `width` passed in.
    RunLayout layout(font);
    layout.pieces_.push_back(RunPiece{text, 0, width, false});
    layout.width_ = width;
    return layout;
}

void RunLayout::Flush(QString& text) {
    if (text.isEmpty()) return;
    Place(text, false);
    text.clear();
}

void RunLayout::Place(const QString& text, bool underlined) {
    const int width = font_.Metrics().horizontalAdvance(text);
    pieces_.push_back(RunPiece{text, width_, width, underlined});
    // The furthest ink of all pieces, since a later piece need not reach further than an earlier
    // one.
    inkRight_ = std::max(inkRight_, width_ + font_.InkRight(text));
    width_ += width;
}

void RunLayout::EndEllipsis(int maxWidth) {
    if (Width() <= maxWidth) return;
    // May be negative when maxWidth is narrower than the dots; then no piece is kept and the dots
    // start at 0.
    const int room = maxWidth - font_.Metrics().horizontalAdvance(kEllipsis);
    std::vector<RunPiece> kept;
    int end = 0;
    for (const RunPiece& piece : pieces_) {
        if (piece.X + piece.Width <= room) {
            kept.push_back(piece);
            end = piece.X + piece.Width;
            continue;
        }
        // The longest front part of this piece that still leaves room for "...".
        for (qsizetype n = piece.Text.size() - 1; n > 0; --n) {
            const QString part = piece.Text.left(n);
            const int width = font_.Metrics().horizontalAdvance(part);
            if (piece.X + width <= room) {
                kept.push_back(RunPiece{part, piece.X, width, piece.Underlined});
                end = piece.X + width;
                break;
            }
        }
        // Everything after the first piece that does not fit is dropped, even if nothing of that
        // piece was kept.
        break;
    }
    pieces_ = std::move(kept);
    width_ = end;
    // The ink of the uncut run must not count any more, or Width() would stay too wide.
    inkRight_ = 0;
    Place(kEllipsis, false);
}

}  // namespace htmlpopup
