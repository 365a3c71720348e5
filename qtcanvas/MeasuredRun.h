// A run as the Qt canvas measures and draws it: the pieces the rules of RunPieces
// make of its text ("&" prefixes, tab stops), each in Unicode and placed at a
// whole-pixel offset from the run's left edge, with an ellipsis at the right
// edge when asked. Measuring and drawing use the same pieces, so a run is drawn
// exactly as wide as it measures. An italic run's width takes in the ink of its
// last letters where it leans past their advances, so that it does not run into
// the text after it.
#pragma once

#include <QString>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "FontResolver.h"

namespace htmlpopup {

struct RunPiece {
    QString Text;
    int X = 0;  // from the run's left edge
    int Width = 0;
    bool Underlined = false;  // the character after a single "&"
};

class MeasuredRun {
public:
    // Lays out `text` (UTF-8, or Windows-1252 bytes decoded by the font's code
    // page) by the TextFlag bits in `flags`, tab stops counting in the font's
    // average character width.
    MeasuredRun(const std::string& text, unsigned flags, const ResolvedFont& font,
                TextEncoding encoding);

    // The layout of a text with nothing to resolve (RunPieces::IsPlain) whose
    // width is known: one piece, as the constructor would lay it out, without
    // measuring again. Null when the text does not qualify.
    static std::optional<MeasuredRun> Plain(const std::string& text, unsigned flags, int width,
                                            const ResolvedFont& font, TextEncoding encoding);

    const std::vector<RunPiece>& Pieces() const { return pieces_; }
    int Width() const { return std::max(width_, inkRight_); }

    // When the run is wider than maxWidth, cuts it so that what is left and "..."
    // fit, and appends the "..." (which the clip then cuts when even it is wider).
    void EndEllipsis(int maxWidth);

private:
    explicit MeasuredRun(const ResolvedFont& font) : font_(font) {}
    void Place(const QString& text, bool underlined);

    const ResolvedFont& font_;
    std::vector<RunPiece> pieces_;
    int width_ = 0;     // the advances
    int inkRight_ = 0;  // where italic ink ends
};

}  // namespace htmlpopup
