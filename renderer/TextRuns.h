// Text runs: the pieces of text between tags (and, when words wrap, between spaces)
// that the line engine measures, fits into the line and draws, with their shadow
// and error mark.
#pragma once

#include <cstddef>

#include "MarkupText.h"
#include "RenderContext.h"

namespace htmlpopup {

// Lays out the chunk of `length` bytes at the front of `markup`: takes it onto the
// line, or, when it does not fit, ends the line and leaves it in `markup`.
void LayOutTextRun(RenderContext& context, MarkupText& markup, size_t length);

// The red zig-zag under a drawn run from left to right; its period is tied to the
// absolute x so that the marks of neighbouring runs join.
void DrawErrorMark(RenderContext& context, int left, int right);

}  // namespace htmlpopup
