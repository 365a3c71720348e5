/*
 * Edits one attribute of the canvas font by changing a copy of the whole font and writing it back
 * only when it differs, and carries a clear brush through a single colour value.
 */
#include "CanvasState.h"

namespace htmlpopup {

namespace {

template <typename Change>
void ChangeFont(Canvas& canvas, Change change) {
    TFont font = canvas.Font();
    const TFont before = font;
    change(font);
    if (font != before) canvas.SetFont(font);
}

}  // namespace

void ApplyFont(Canvas& canvas, const TFont& font) {
    if (canvas.Font() != font) canvas.SetFont(font);
}

void SetFontColor(Canvas& canvas, TColor color) {
    ChangeFont(canvas, [color](TFont& font) { font.Color = color; });
}

void SetFontName(Canvas& canvas, const std::string& name) {
    ChangeFont(canvas, [&name](TFont& font) { font.Name = name; });
}

void SetFontSize(Canvas& canvas, int size) {
    ChangeFont(canvas, [size](TFont& font) { font.Size = size; });
}

void SetFontStyle(Canvas& canvas, bool TFontStyles::*style, bool on) {
    ChangeFont(canvas, [style, on](TFont& font) { font.Style.*style = on; });
}

TColor BrushColorOrNone(const Canvas& canvas) {
    return canvas.BrushClear() ? clNone : canvas.BrushColor();
}

void RestoreBrushColor(Canvas& canvas, TColor color) {
    // The colour goes first because setting one can make the brush solid; clearing afterwards
    // makes sure that clNone ends as a clear brush.
    canvas.SetBrushColor(color);
    if (color == clNone) canvas.SetBrushClear();
}

}  // namespace htmlpopup
