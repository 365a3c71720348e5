/*
 * Builds a run's pieces from left to right, either as one piece holding the whole text or from
 * what RunPieces computes, and tracks two right edges: where the advances end and where italic ink
 * ends. The further one is the run's width. EndEllipsis then works on the finished pieces and sets
 * both edges anew.
 */
#include "MeasuredRun.h"

#include <algorithm>

#include "RunPieces.h"

namespace htmlpopup {

namespace {

const QString kEllipsis = QStringLiteral("...");

}  // namespace

MeasuredRun::MeasuredRun(const std::string& text, unsigned flags, const ResolvedFont& font,
                         TextEncoding encoding)
    : font_(font) {
    if (RunPieces::IsPlain(text, flags)) {  // most runs: one piece, all of the text
        if (!text.empty()) Place(font.Decode(text, encoding), false);
        return;
    }
    const RunPieces run(
        text, flags, font.AverageCharWidth(),
        [&font, encoding](const std::string& part) {
            return font.Metrics().horizontalAdvance(font.Decode(part, encoding));
        },
        encoding);
    for (const RunPieces::Piece& piece : run.Pieces()) {
        // A tab stop leaves no piece, just a gap: the X of the pieces after it already counts it.
        if (piece.TabStop) continue;
        const QString shown = font.Decode(piece.Text, encoding);
        inkRight_ = std::max(inkRight_, piece.X + font.InkRight(shown));
        pieces_.push_back(RunPiece{shown, piece.X, piece.Width, piece.Underlined});
    }
    width_ = run.Width();
}

std::optional<MeasuredRun> MeasuredRun::Plain(const std::string& text, unsigned flags, int width,
                                              const ResolvedFont& font, TextEncoding encoding) {
    if (text.empty() || !RunPieces::IsPlain(text, flags)) return std::nullopt;
    MeasuredRun layout(font);
    layout.pieces_.push_back(RunPiece{font.Decode(text, encoding), 0, width, false});
    // The ink edge stays 0 here, so `width` has to include any italic overhang already.
    layout.width_ = width;
    return layout;
}

void MeasuredRun::Place(const QString& text, bool underlined) {
    const int width = font_.Metrics().horizontalAdvance(text);
    pieces_.push_back(RunPiece{text, width_, width, underlined});
    inkRight_ = std::max(inkRight_, width_ + font_.InkRight(text));
    width_ += width;
}

void MeasuredRun::EndEllipsis(int maxWidth) {
    if (Width() <= maxWidth) return;
    const int room = maxWidth - font_.Metrics().horizontalAdvance(kEllipsis);
    std::vector<RunPiece> kept;
    int end = 0;
    for (const RunPiece& piece : pieces_) {
        // With maxWidth 50 and "..." 9 wide, room is 41: a piece 60 wide at 0 is shortened to its
        // longest front part of at most 41. Negative room keeps nothing, and "..." starts at 0.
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
        break;
    }
    pieces_ = std::move(kept);
    // Place appends at width_, so this has to be set first; the old ink edge belonged to the uncut
    // text and would keep the run too wide.
    width_ = end;
    inkRight_ = 0;
    Place(kEllipsis, false);
}

}  // namespace htmlpopup
