// The rules of a run's text, the same on every canvas. Runs are drawn the way
// the platform's single-line text drawing draws them with the renderer's flags:
// without TextFlag::NoPrefix a single "&" is not shown and underlines the
// character after it, "&&" shows one "&" and a trailing "&" shows nothing; with
// TextFlag::ExpandTabs a tab moves on to the next multiple of eight average
// character widths from the run's start. RunPieces splits a run into the pieces
// these rules make (spans of text, the underlined character, tab stops) and
// places them with the canvas's own width of a text; the canvases measure and
// draw those pieces and nothing else of the rules.
//
// Texts are bytes in a TextEncoding: one byte a character in Windows-1252, one
// code point in UTF-8 (so the character a single "&" underlines is a whole
// UTF-8 sequence). "&" and tab are ASCII and never occur inside a sequence.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "TextEncoding.h"

namespace htmlpopup {

class RunPieces {
public:
    // One piece of a run, placed from the run's left edge.
    struct Piece {
        std::string Text;         // the bytes shown; "\t" for a tab stop
        bool Underlined = false;  // the character after a single "&"
        bool TabStop = false;     // a tab: shows nothing, ends at the next stop
        int X = 0;
        int Width = 0;
    };

    // The width of a text of the canvas's font, as it draws it.
    using MeasureText = std::function<int(const std::string& text)>;

    // Splits `text` (in `encoding`) by the TextFlag bits of `flags` and places
    // the pieces one after the other, each as wide as `measure` says, a tab stop
    // up to the next multiple of eight `averageCharWidth` (while that is above 0;
    // a tab is text otherwise). Widths stop at the largest int.
    RunPieces(const std::string& text, unsigned flags, int averageCharWidth,
              const MeasureText& measure, TextEncoding encoding = TextEncoding::Windows1252);

    const std::vector<Piece>& Pieces() const { return pieces_; }
    int Width() const { return width_; }
    // The characters shown, in order, a tab stop as "\t".
    std::string Shown() const;

    // True when `text` has nothing the rules change (no "&" while prefixes count,
    // no tab while tabs expand): the run is one piece of text, all of it.
    static bool IsPlain(const std::string& text, unsigned flags);

    // Where a tab at x (from the run's start) moves to: the next multiple of
    // eight average character widths; x itself when that width is not above 0.
    static int NextTabStop(int x, int averageCharWidth);

private:
    void AddText(std::string& span, bool underlined, const MeasureText& measure);
    void AddTabStop(int averageCharWidth);

    std::vector<Piece> pieces_;
    int width_ = 0;
};

}  // namespace htmlpopup
