/*
 * Splits canvas calls in two: changes of state go to the wrapped canvas at once, while drawing
 * calls become operations added to the drawing with a snapshot from State(). Encoding, font, brush
 * and pen are read back from the wrapped canvas for that snapshot, but the turn and the clip are
 * tracked in members here. Each override that changes those must therefore update the wrapped
 * canvas and the members together.
 */
#include "RecordingCanvas.h"

#include <utility>

namespace htmlpopup {

RecordedDrawing RecordingCanvas::TakeDrawing() {
    // The state is noted before the move, which leaves drawing_ emptied out: take the drawing
    // once, when recording is done.
    drawing_.Finish(State());
    return std::move(drawing_);
}

DrawingState RecordingCanvas::State() const {
    DrawingState state;
    state.Encoding = Inner().Encoding();
    state.Font = Inner().Font();
    state.Turned = turned_;
    // The angle, like the clip below, counts only while in force: after a turn by 90 and a
    // restore, the snapshot holds 0 again, the same as if the font had never been turned.
    state.TurnAngle = turned_ ? turnAngle_ : 0;
    state.BrushColor = Inner().BrushColor();
    state.BrushClear = Inner().BrushClear();
    state.PenColor = Inner().PenColor();
    state.PenWidth = Inner().PenWidth();
    state.Clipped = clipped_;
    state.Clip = clipped_ ? clip_ : TRect{};
    return state;
}

void RecordingCanvas::Keep(RecordedDrawing::Kind what, const TRect& rect, std::string text) {
    RecordedDrawing::Operation operation;
    operation.What = what;
    operation.Rect = rect;
    operation.Text = std::move(text);
    drawing_.Add(std::move(operation), State());
}

void RecordingCanvas::SetFont(const TFont& font) {
    Inner().SetFont(font);
    turned_ = false;  // a new font replaces a turned one
}

void RecordingCanvas::DrawRun(const std::string& text, const TRect& rect, unsigned flags) {
    RecordedDrawing::Operation operation;
    operation.What = RecordedDrawing::Kind::DrawRun;
    operation.Rect = rect;
    operation.Text = text;
    operation.Flags = flags;
    // Measured at once, while the wrapped canvas still has this run's font and encoding; a later
    // SetFont could give another size.
    operation.Measured = Inner().MeasureRun(text, flags);
    drawing_.Add(std::move(operation), State());
}

void RecordingCanvas::DrawPlainText(const std::string& text, const TRect& rect) {
    Keep(RecordedDrawing::Kind::DrawPlainText, rect, text);
}

void RecordingCanvas::Rectangle(const TRect& rect) {
    Keep(RecordedDrawing::Kind::Rectangle, rect);
}

void RecordingCanvas::FillRect(const TRect& rect) {
    Keep(RecordedDrawing::Kind::FillRect, rect);
}

void RecordingCanvas::MoveTo(int x, int y) {
    Keep(RecordedDrawing::Kind::MoveTo, TRect{x, y, x, y});
}

void RecordingCanvas::LineTo(int x, int y) {
    Keep(RecordedDrawing::Kind::LineTo, TRect{x, y, x, y});
}

void RecordingCanvas::DrawFocusRect(const TRect& rect) {
    Keep(RecordedDrawing::Kind::DrawFocusRect, rect);
}

void RecordingCanvas::DrawBitmap(const TRect& rect, const Bitmap& bitmap, bool transparent) {
    RecordedDrawing::Operation operation;
    operation.What = RecordedDrawing::Kind::DrawBitmap;
    operation.Rect = rect;
    operation.Transparent = transparent;
    operation.Picture = drawing_.Keep(bitmap);
    drawing_.Add(std::move(operation), State());
}

void RecordingCanvas::DrawTiledBitmap(const TRect& corners, TSize step, TSize tile,
                                      const Bitmap& bitmap) {
    RecordedDrawing::Operation operation;
    operation.What = RecordedDrawing::Kind::DrawTiledBitmap;
    operation.Rect = corners;
    operation.TileStep = step;
    operation.TileSize = tile;
    operation.Picture = drawing_.Keep(bitmap);
    drawing_.Add(std::move(operation), State());
}

void RecordingCanvas::SetClipRect(const TRect& rect) {
    Inner().SetClipRect(rect);
    clipped_ = true;
    clip_ = rect;
}

void RecordingCanvas::ClearClip() {
    Inner().ClearClip();
    // clip_ keeps its old rectangle, which is harmless because State() and ClipBox() read it only
    // while clipped_ is set.
    clipped_ = false;
}

TRect RecordingCanvas::ClipBox() const {
    if (!shownArea_) return Inner().ClipBox();
    // An area of 0, 0, 200, 100 with a clip of 150, 50, 300, 400 gives 150, 50, 200, 100. When the
    // two do not meet, the next line turns the result into the default rectangle, so callers get
    // one form of empty.
    const TRect box = clipped_ ? shownArea_->Intersected(clip_) : *shownArea_;
    if (box.Left >= box.Right || box.Top >= box.Bottom) return TRect{};
    return box;
}

void RecordingCanvas::SelectTurnedFont(int angleDegrees) {
    Inner().SelectTurnedFont(angleDegrees);
    turned_ = true;
    turnAngle_ = angleDegrees;
}

void RecordingCanvas::RestoreDeviceFont() {
    Inner().RestoreDeviceFont();
    turned_ = false;
}

}  // namespace htmlpopup
