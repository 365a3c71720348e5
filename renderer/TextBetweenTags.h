// Text runs: the pieces of text between tags (and, when words wrap, between spaces)
// that the line engine measures, fits into the line and draws, with their shadow
// and error mark.
#pragma once

#include <cstddef>

#include "MarkupText.h"
#include "RenderContext.h"

namespace htmlpopup {

// The text at the front of the markup that the line engine lays out next: its
// first Length bytes, or, where they fit whole on the line, its first Group
// bytes (chunks that line breaks separate, laid out as one run).
struct Chunk {
    size_t Length = 0;
    size_t Group = 0;  // at least Length
};

// Lays out the chunk at the front of `markup`: takes it onto the line, or, when
// it does not fit, ends the line and leaves it in `markup`.
void LayOutTextRun(RenderContext& context, MarkupText& markup, const Chunk& chunk);

// The red zig-zag under a drawn run from left to right; its period is tied to the
// absolute x so that the marks of neighbouring runs join.
void DrawErrorMark(RenderContext& context, int left, int right);

}  // namespace htmlpopup
