// Where the characters of a laid-out text's shown text (LaidOutText::ShownText)
// are drawn, for a screen reader that reads the text by character, word and line
// and asks where a character lies or which one is at a point. The watched drawing
// adds each run as it is drawn: the bytes it put into the shown text, its
// rectangle, the font and flags it was drawn with, the line it is on and the
// anchor it belongs to. A layout costs only that list; the edges of a run's
// characters are measured the first time a question needs them, on the measuring
// canvas, and kept.
//
// Offsets are bytes of the shown text where a character starts (in its
// encoding). What no run draws, the line breaks and the spaces that join wrapped
// lines, has an empty box where the run before it ends.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "TextEncoding.h"
#include "Types.h"

namespace htmlpopup {

class ShownCharacters {
public:
    struct Run {
        size_t Start = 0;    // its first byte in the shown text
        size_t Length = 0;   // its bytes there
        TRect Rect;          // where it is drawn, as wide as it measured
        unsigned Flags = 0;  // the text flags it was drawn with
        int Line = 0;        // the drawn line it is on, from 0
        int Anchor = -1;     // the anchor it belongs to, from 0 (-1: none)
        unsigned Font = 0;   // the font it was drawn with, in Fonts()
    };
    // Lends `use` the canvas the text was laid out with (its fonts and pixels per
    // inch).
    using Measuring = std::function<void(const std::function<void(Canvas&)>& use)>;

    explicit ShownCharacters(TextEncoding encoding) : encoding_(encoding) {}

    // A run drawn with `font`; its Font is set here.
    void Add(Run run, const TFont& font);

    const std::vector<Run>& Runs() const { return runs_; }
    const std::vector<TFont>& Fonts() const { return fonts_; }

    // Where each drawn line of `shown` starts, in order, 0 first: at its first run,
    // or after the line break that ends the line before it.
    std::vector<size_t> LineStarts(const std::string& shown) const;
    // The box of the character of `shown` that starts at `offset`; an empty
    // rectangle at 0, 0 when there is none.
    TRect Box(const std::string& shown, size_t offset, const Measuring& measuring);
    // The offset of the character drawn at (x, y); std::string::npos: none.
    size_t At(const std::string& shown, int x, int y, const Measuring& measuring);

private:
    // The left edges of run `index`'s characters and its right edge; measured once.
    const std::vector<int>& Edges(const std::string& shown, size_t index,
                                  const Measuring& measuring);
    // The run holding `offset`, or the last one before it; runs_.size(): none.
    size_t RunAtOrBefore(size_t offset) const;

    TextEncoding encoding_;
    std::vector<Run> runs_;
    std::vector<TFont> fonts_;
    std::vector<std::vector<int>> edges_;  // by run, once one is measured; empty until then
};

}  // namespace htmlpopup
