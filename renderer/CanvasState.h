// Small edits of the canvas state that the tags make over and over: one attribute
// of the current font, or the brush colour with the markup's convention that a
// saved colour of clNone stands for a clear brush.
#pragma once

#include <string>

#include "Canvas.h"
#include "Types.h"

namespace htmlpopup {

// Gives the canvas `font` unless it has it already.
void ApplyFont(Canvas& canvas, const TFont& font);

// Each sets one attribute of the canvas font; the canvas is left alone when the
// attribute already has that value (a font change would drop a turned font).
void SetFontColor(Canvas& canvas, TColor color);
void SetFontName(Canvas& canvas, const std::string& name);
void SetFontSize(Canvas& canvas, int size);
void SetFontStyle(Canvas& canvas, bool TFontStyles::*style, bool on);

// The brush colour, or clNone while the brush is clear.
TColor BrushColorOrNone(const Canvas& canvas);

// Gives the brush a saved colour; clNone makes it clear.
void RestoreBrushColor(Canvas& canvas, TColor color);

}  // namespace htmlpopup
