// The single-line text layout of the platform's DrawTextEx with the flags the
// renderer uses: "&" prefix characters, tabs expanded to the default stops and an
// ellipsis at the right edge. A run becomes pieces placed at whole-pixel offsets
// from its left edge; measuring and drawing use the same pieces, so a run is drawn
// exactly as wide as it measures. An italic run's width takes in the ink of its
// last letters where it leans past their advances, so that it does not run into
// the text after it.
#pragma once

#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

#include "FontResolver.h"

namespace htmlpopup {

struct RunPiece {
    QString Text;
    int X = 0;  // from the run's left edge
    int Width = 0;
    bool Underlined = false;  // the character after a single "&"
};

class RunLayout {
public:
    // Lays out `text` (already Unicode) by the TextFlag bits in `flags`: without
    // TextFlag::NoPrefix a single "&" is dropped and underlines the next
    // character, "&&" gives one "&" and a trailing "&" nothing; with
    // TextFlag::ExpandTabs a tab moves to the next multiple of eight average
    // character widths.
    RunLayout(const QString& text, unsigned flags, const ResolvedFont& font);

    // The layout of a text with nothing to resolve (no "&" while prefixes count, no
    // tab while tabs expand) whose width is known: one piece, as the constructor
    // would lay it out, without measuring again. Null when the text does not
    // qualify.
    static std::optional<RunLayout> Plain(const QString& text, unsigned flags, int width,
                                          const ResolvedFont& font);

    const std::vector<RunPiece>& Pieces() const { return pieces_; }
    int Width() const { return std::max(width_, inkRight_); }

    // When the run is wider than maxWidth, cuts it so that what is left and "..."
    // fit, and appends the "..." (which the clip then cuts when even it is wider).
    void EndEllipsis(int maxWidth);

private:
    explicit RunLayout(const ResolvedFont& font) : font_(font) {}
    void Flush(QString& text);
    void Place(const QString& text, bool underlined);

    const ResolvedFont& font_;
    std::vector<RunPiece> pieces_;
    int width_ = 0;     // the advances
    int inkRight_ = 0;  // where italic ink ends
};

}  // namespace htmlpopup
